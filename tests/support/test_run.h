// Whole runs in-process: a scripted keyboard, the screen model and a
// temporary folder that the run works in.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run/run_state.h"

namespace peld::test {

// A fresh temporary folder that becomes the current directory for the life of
// the object, and is removed afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The answers as a script: each followed by a line end.
std::string Script(const std::vector<std::string>& answers);
// A run state whose keyboard answers the given lines in order.
std::unique_ptr<RunState> ScriptedState(const std::vector<std::string>& answers);
// Every scripted answer was asked for.
bool AllAnswersUsed(const RunState& state);

struct RunResult {
    int status;
    std::unique_ptr<RunState> state;
};

// Runs the whole program on the answers.
RunResult RunScripted(const std::vector<std::string>& answers);

// Files: the bytes of a file, and a file made from bytes.
std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& bytes);

// Rows of the screen model, trailing blanks removed.
std::string Row(const Screen& screen, int row);
std::string Row(const RunState& state, int row);
// Every row, 1 to 25, each with its trailing blanks removed, joined by \n.
std::string ScreenText(const Screen& screen);
std::string ScreenText(const RunState& state);

}  // namespace peld::test
