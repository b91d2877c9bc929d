// The console for tests that look at what is asked and shown without a run:
// a keyboard that answers from a script, one answer a line as from a pipe,
// and the screen model read back as text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace peld::test {

// The answers as a script: each followed by a line end.
inline std::string Script(const std::vector<std::string>& answers) {
    std::string script;
    for (const std::string& a : answers) {
        script += a;
        script += '\n';
    }
    return script;
}

// A console whose keyboard answers the given lines in order.
inline std::unique_ptr<Console> ScriptedConsole(const std::vector<std::string>& answers) {
    auto console = std::make_unique<Console>();
    ScriptAnswers(console->keyboard, Script(answers));
    return console;
}

// A row of the screen model, trailing blanks removed.
inline std::string Row(const Screen& screen, int row) {
    std::string text = RowText(screen, row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Every row, 1 to 25, each with its trailing blanks removed, joined by \n.
inline std::string ScreenText(const Screen& screen) {
    std::string all;
    for (int r = 1; r <= kScreenRows; ++r) {
        all += Row(screen, r);
        if (r < kScreenRows) all += '\n';
    }
    return all;
}

}  // namespace peld::test
