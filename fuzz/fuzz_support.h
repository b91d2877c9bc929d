// What the fuzz targets share: a scratch folder to work in and the input as a
// file in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace peld::fuzz {

// The path of `name` in a fresh temporary folder, made on first use and
// removed when the process ends. The current directory is left alone, so
// that libFuzzer's relative paths keep working.
std::string ScratchFile(const std::string& name);

// Writes the bytes to the file at `path`, replacing it.
void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size);

// Stops the process with a message when a rule does not hold, so that
// libFuzzer keeps the input that broke it.
[[noreturn]] void RuleBroken(const char* what, const std::string& detail);

}  // namespace peld::fuzz
