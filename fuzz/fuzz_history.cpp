// Fuzz target: the history file's JSON. Any bytes give a history or a
// message, never an exception or a crash; a history that was read is written
// and read back as the same history. A text of plain JSON is read straight
// into a history by the plain reading; behind a byte-order mark the same text
// goes to the library's parser, and a history the plain reading finds must be
// the one the library's reading finds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "history/history_json.h"

using peld::fuzz::RuleBroken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    peld::HistoryParse p;
    std::optional<peld::History> plain;
    try {
        p = peld::ParseHistory(bytes);
        plain = peld::ReadPlainHistory(bytes);
    } catch (...) {
        RuleBroken("ParseHistory threw", std::string(bytes.substr(0, 200)));
    }
    if (p.history.has_value() == !p.error.empty()) RuleBroken("a history and a message, or neither", p.error);
    if (!bytes.starts_with("\xEF\xBB\xBF")) {
        peld::HistoryParse library = peld::ParseHistory("\xEF\xBB\xBF" + std::string(bytes));
        if (library.history.has_value() != p.history.has_value() || (p.history && !(*library.history == *p.history)))
            RuleBroken("ParseHistory and the library's reading differ", std::string(bytes.substr(0, 200)));
        if (plain && (!library.history || !(*library.history == *plain)))
            RuleBroken("the plain reading and the library's differ", std::string(bytes.substr(0, 200)));
    }
    if (!p.history) return 0;
    peld::HistoryParse again = peld::ParseHistory(peld::HistoryToJson(*p.history));
    if (!again.history) RuleBroken("a history written does not read back", again.error);
    if (!(*again.history == *p.history)) RuleBroken("a history read back differs", peld::HistoryToJson(*p.history));
    return 0;
}
