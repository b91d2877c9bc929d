// What the fuzz targets share: a scratch folder to work in, the input as a
// file in it, and a run state whose keyboard answers from a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/run_state.h"

namespace peld::fuzz {

// The path of `name` in a fresh temporary folder, made on first use and
// removed when the process ends. The current directory is left alone, so
// that libFuzzer's relative paths keep working.
std::string ScratchFile(const std::string& name);

// Writes the bytes to the file at `path`, replacing it.
void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size);

// A run state with the screen model only and a keyboard that answers `script`
// (answers separated by LF) and then has no more input.
std::unique_ptr<RunState> ScriptedState(const std::string& script);

// Stops the process with a message when a rule does not hold, so that
// libFuzzer keeps the input that broke it.
[[noreturn]] void RuleBroken(const char* what, const std::string& detail);

}  // namespace peld::fuzz
