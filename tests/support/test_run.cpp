#include "support/test_run.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/printer.h"
#include "os/environment.h"
#include "run/run_flow.h"

namespace peld::test {

ScratchDir::ScratchDir() {
    previous_ = std::filesystem::current_path();
    std::string templ = (std::filesystem::temp_directory_path() / "peld-test-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
    std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string Script(const std::vector<std::string>& answers) {
    std::string script;
    for (const std::string& a : answers) {
        script += a;
        script += '\n';
    }
    return script;
}

std::unique_ptr<RunState> ScriptedState(const std::vector<std::string>& answers) {
    auto state = std::make_unique<RunState>();
    ScriptAnswers(state->console.keyboard, Script(answers));
    // The printer as the program would set it up from the environment now.
    UsePrinterSettings(state->console.printer, ReadEnvironment());
    return state;
}

bool AllAnswersUsed(const RunState& state) { return ScriptUsedUp(state.console.keyboard); }

RunResult RunScripted(const std::vector<std::string>& answers) {
    RunResult r{0, ScriptedState(answers)};
    r.status = RunProgram(*r.state);
    return r;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Row(const Screen& screen, int row) {
    std::string text = RowText(screen, row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string Row(const RunState& state, int row) { return Row(state.console.screen, row); }

std::string ScreenText(const Screen& screen) {
    std::string all;
    for (int r = 1; r <= kScreenRows; ++r) {
        all += Row(screen, r);
        if (r < kScreenRows) all += '\n';
    }
    return all;
}

std::string ScreenText(const RunState& state) { return ScreenText(state.console.screen); }

}  // namespace peld::test
