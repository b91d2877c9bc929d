// The output step: minutes folded into hours, the summary table where the
// operator wants it, and the report file.
#pragma once

#include <string>
#include <string_view>

namespace peld {

struct Console;
struct ErrorState;
struct StationTable;

enum class OutputChoice { Printer, TextFile, Both, Neither };

// The upper-cased whole answer: N, F and B choose Neither, TextFile and Both;
// every other answer, the empty one included, chooses the printer.
OutputChoice ParseOutputChoice(std::string_view answer);

// Folds, asks for the outputs and writes them, then writes the report file
// `output_file_name`. A printer that is not ready (24) shows its lines and the
// choice again; every other failure goes to the cycle's error stop.
void RunOutputStep(Console& console, StationTable& stations, ErrorState& errors, const std::string& output_file_name);

}  // namespace peld
