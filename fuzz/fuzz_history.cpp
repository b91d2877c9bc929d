// Fuzz target: the history file's JSON. Any bytes give a history or a
// message, never an exception or a crash; a history that was read is written
// and read back as the same history.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "history/history_json.h"

using peld::fuzz::RuleBroken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    peld::HistoryParse p;
    try {
        p = peld::ParseHistory(bytes);
    } catch (...) {
        RuleBroken("ParseHistory threw", std::string(bytes.substr(0, 200)));
    }
    if (p.history.has_value() == !p.error.empty()) RuleBroken("a history and a message, or neither", p.error);
    if (!p.history) return 0;
    peld::HistoryParse again = peld::ParseHistory(peld::HistoryToJson(*p.history));
    if (!again.history) RuleBroken("a history written does not read back", again.error);
    if (!(*again.history == *p.history)) RuleBroken("a history read back differs", peld::HistoryToJson(*p.history));
    return 0;
}
