// The one command-line reader every command uses: option forms, `--`, help,
// and the words for a wrong argument.
#include <gtest/gtest.h>

#include "text/command_line.h"

namespace peld {
namespace {

const std::vector<OptionSpec> kOptions = {{"--report", true}, {"--print"}, {"--output", true, "-o"}};

// The options read, as "name=value" (a flag as its name), then "|", then the
// operands; or "help"; or the error.
std::string Read(const std::vector<std::string>& args, bool takes_operands = true) {
    const CommandLine line = ParseCommandLine(args, kOptions, takes_operands);
    if (!line.error.empty()) return line.error;
    if (line.help) return "help";
    std::string out;
    for (const ParsedOption& o : line.options) out += o.name + (o.value.empty() ? "" : "=" + o.value) + " ";
    out += "|";
    for (const std::string& a : line.operands) out += " " + a;
    return out;
}

TEST(CommandLine, OptionFormsOperandsAndErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* read;
    };
    const std::vector<Case> cases = {
        {{"--report", "R", "A", "--print", "B"}, "--report=R --print | A B"},
        {{"--report=R", "A"}, "--report=R | A"},
        {{"--report=a=b", "A"}, "--report=a=b | A"},
        {{"-o", "P.html", "A"}, "--output=P.html | A"},
        {{"-oP.html", "A"}, "--output=P.html | A"},
        {{"--output=P.html"}, "--output=P.html |"},
        // The value is the next argument whatever it looks like.
        {{"--report", "--print", "A"}, "--report=--print | A"},
        // `--` ends the options once; a lone `-` is an operand.
        {{"--", "--print", "--", "-x"}, "| --print -- -x"},
        {{"-", "--print"}, "--print | -"},
        {{"--print", "--print"}, "--print --print |"},
        // Help wins where it is reached, but not after `--` nor after an error.
        {{"A", "--help", "--bogus"}, "help"},
        {{"-h"}, "help"},
        {{"--", "--help"}, "| --help"},
        {{"--bogus", "--help"}, "unknown argument '--bogus'"},
        {{"-x"}, "unknown argument '-x'"},
        {{"--reportX=1"}, "unknown argument '--reportX=1'"},
        {{"--repo"}, "unknown argument '--repo'"},
        {{"--report"}, "option '--report' needs a value"},
        {{"--report="}, "option '--report' needs a value"},
        {{"--report", ""}, "option '--report' needs a value"},
        {{"-o"}, "option '-o' needs a value"},
        {{"--print=yes"}, "option '--print' takes no value"},
        {{"--report", "R", "--report=S"}, "option '--report' given twice"},
        {{"-o", "P", "--output", "Q"}, "option '--output' given twice"},
        {{"A", ""}, "argument 2 is empty"},
        {{"--", ""}, "argument 2 is empty"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        EXPECT_EQ(Read(c.args), c.read) << joined;
    }
    EXPECT_EQ(Read({"--print", "extra"}, false), "unexpected argument 'extra'");
    EXPECT_EQ(Read({"--", "-"}, false), "unexpected argument '-'");
    EXPECT_EQ(Read({"--print"}, false), "--print |");
}

TEST(CommandLine, ValuesByName) {
    const CommandLine line = ParseCommandLine({"-oP", "A"}, kOptions, true);
    EXPECT_TRUE(line.Has("--output"));
    EXPECT_FALSE(line.Has("--print"));
    EXPECT_EQ(line.Value("--output"), "P");
    EXPECT_EQ(line.Value("--report"), "");
    EXPECT_EQ(UsageErrorText("unknown argument '-\x1b[2J'", "usage: peld x\n"),
              "peld: unknown argument '-?[2J'\nusage: peld x\n");
}

}  // namespace
}  // namespace peld
