/*
 * Asks for further logs to process and finds where the callsign starts in a record.
 */
#include "ingest/split_log.h"

#include "app/run_state.h"
#include "console/ask.h"

namespace peld {

void SplitLog(RunState& state, const std::string& log_name) {
    OpenChannel(state, kReadChannel, log_name, ChannelMode::Read);
    CloseChannel(state, kReadChannel);
    Bell(state.screen);
}

std::optional<std::string> AskAnotherLog(RunState& state) {
    // Any answer but "y" or "Y", an empty one too, ends the asking.
    if (UpperCase(Ask(state, "DO YOU WISH TO PROCESS ANOTHER LOG? ")) != "Y") return std::nullopt;
    ClearScreen(state.screen);
    return Ask(state, " Please enter LOG Filename. ");
}

std::optional<std::size_t> FindCallsignStart(std::string_view record) {
    // A first blank in column 30 gives 31; one in column 40 gives 41, past the end of a
    // 40-character record.
    for (std::size_t col = 27; col <= 40 && col <= record.size(); ++col)
        if (record[col - 1] == ' ') return col + 1;
    return std::nullopt;
}

}  // namespace peld
