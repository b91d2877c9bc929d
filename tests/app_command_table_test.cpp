// The command table and the one catch around every command.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "app/command_table.h"

namespace peld {
namespace {

// Leaves `stage.working` untouched, so the failure counts as one before any work.
int OutOfMemoryAtOnce(const std::vector<std::string>&, CommandStage&, const Environment&) { throw std::bad_alloc(); }
int OutOfMemoryAtWork(const std::vector<std::string>&, CommandStage& stage, const Environment&) {
    stage.working = true;
    throw std::bad_alloc();
}
// The message carries an escape and a bell character, so the test can see both turned into
// question marks.
int LogicFault(const std::vector<std::string>&, CommandStage& stage, const Environment&) {
    stage.working = true;
    throw std::logic_error("a \x1b]0;title\x07 fault");
}
// An int is no std::exception, so only a catch of everything can stop it, and there is no message
// text to show.
int Throws42(const std::vector<std::string>&, CommandStage&, const Environment&) { throw 42; }
// The returned number shows that the arguments arrive and that a normal status passes through
// unchanged: two arguments give 2.
int Fine(const std::vector<std::string>& args, CommandStage&, const Environment&) {
    return static_cast<int>(args.size());
}

// The same exception gives kStatusRefused or kStatusStopped depending on whether the command had
// set `working` before it threw.
TEST(CommandTable, EveryFailureThatEscapesACommandIsCaughtAndSaid) {
    struct Case {
        int (*run)(const std::vector<std::string>&, CommandStage&, const Environment&);
        int status;
        const char* said;
    };
    const std::vector<Case> cases = {
        {OutOfMemoryAtOnce, kStatusRefused, "peld: out of memory before any work; nothing was written\n"},
        {OutOfMemoryAtWork, kStatusStopped, "peld: out of memory; stopped before its work was done\n"},
        // What a failure says is filtered like every message.
        {LogicFault, kStatusStopped,
         "peld: ended by an unexpected failure (a ?]0;title? fault); stopped before its work was done\n"},
        {Throws42, kStatusRefused, "peld: ended by an unexpected failure before any work; nothing was written\n"},
        {Fine, 2, ""},
    };
    for (const Case& c : cases) {
        // Googletest allows one stderr capture at a time, so each case must fetch its text before
        // the next begins.
        testing::internal::CaptureStderr();
        const int status = RunCommand({"test", "test", c.run}, {"a", "b"}, Environment{});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(status, c.status) << c.said;
    }
}

TEST(CommandTable, TheUsageListsEveryCommandAndEachIsPickedByName) {
    const std::string usage = ProgramUsage();
    // A search backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(usage.rfind("usage: peld [--work-dir DIR]\n       peld [-h | --help | --version]\n", 0), 0u) << usage;
    for (const Command& c : CommandTable()) {
        EXPECT_NE(usage.find("peld " + std::string(c.synopsis) + "\n"), std::string::npos) << c.synopsis;
        // A command without a name is listed in the usage but cannot be picked by a word, so the
        // help check is skipped.
        if (c.name.empty()) continue;
        // Each command's own help, through the table.
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunCommandLine({std::string(c.name), "--help"}, Environment{}), kStatusDone);
        EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("usage: peld " + std::string(c.name), 0), 0u);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunCommandLine({"--help"}, Environment{}), kStatusDone);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), usage);
    testing::internal::CaptureStderr();
    // The empty value after the equals sign is an error, and the following "x" is not taken in its
    // place.
    EXPECT_EQ(RunCommandLine({"--work-dir=", "x"}, Environment{}), kStatusUsage);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "peld: option '--work-dir' needs a value\n" + usage);
}

}  // namespace
}  // namespace peld
