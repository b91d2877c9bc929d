/*
 * Turns a list of answers into keyboard input for a new console.
 */
#include "support/scripted_console.h"

namespace peld::test {

std::string Script(const std::vector<std::string>& answers) {
    std::string script;
    for (const std::string& a : answers) {
        script += a;
        // The last answer is ended too, and an empty one still makes a line: {"A", ""} gives
        // "A\n\n".
        script += '\n';
    }
    return script;
}

std::unique_ptr<Console> ScriptedConsole(const std::vector<std::string>& answers) {
    auto console = std::make_unique<Console>();
    ScriptAnswers(console->keyboard, Script(answers));
    return console;
}

}  // namespace peld::test
