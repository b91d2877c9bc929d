// The error stop: the lines for each failure number, the dialog and its
// answers, the record-error screen, the device name and the closing of the
// file channels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console_sinks.h"
#include "console/printer.h"
#include "dialog/error_stop.h"
#include "dialog/questions.h"
#include "errors/failure.h"
#include "os/file_sink.h"
#include "run/run_flow.h"
#include "run/run_state.h"
#include "support/test_run.h"

namespace peld {
namespace {

using test::ReadFile;
using test::Row;
using test::ScratchDir;
using test::ScriptedState;

// Drives the error stop with scripted answers and compares the screen, the exit status and the
// state it leaves behind. A failure goes in through the Stop helpers, which turn the two ways out,
// returning or throwing ProgramEnd, into one number. Screen, keyboard, file channels and error
// state all live in one RunState, so a test that stops twice sees what the first stop left. Tests
// that touch files work with relative names while a ScratchDir exists.
const char kQuestion[] = "AN ERROR HAS OCCURRED. DO YOU WISH TO CONTINUE? (Y/N)? ";

// Runs the failure stop with one answer; the status when it ended the program,
// -1 when it went back to the menu.
int Stop(RunState& state, const Failure& failure) {
    try {
        FailureStop(state.console, state.errors, state.records.current_record, failure);
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    // Reached only when FailureStop returned; -1 stays distinct from the statuses 0 and 1 that the
    // tests expect.
    return -1;
}

// Passes a failure without a device, so the device name already in the error state stays as it is.
int Stop(RunState& state, int number) { return Stop(state, Failure{number}); }

// The lines are those that depend on the number; the rows that follow them are built in the test.
// Numbers without a text of their own get two lines, the second for the device name.
struct LinesCase {
    int number;
    std::vector<std::string> lines;
};

TEST(ErrorStop, LinesForEachFailureNumber) {
    const LinesCase cases[] = {
        {7, {"PROGRAM OUT OF MEMORY, TRY SPLITING LOG FILE OR", "CONTACT PROGRAMMER"}},
        {9, {"TOO MANY STATIONS (SUBSCRIPT OUT OF RANGE)"}},
        {27, {" PRINTER NOT AVAILABLE"}},
        {52, {" BAD FILE NUMBER "}},
        {53, {" FILE NOT FOUND "}},
        {54, {" BAD FILE MODE "}},
        {55, {" FILE ALREADY OPEN "}},
        {57, {" DEVICE IN/OUT ERROR "}},
        {68, {" DEVICE UNAVAILABLE "}},
        {25, {" CAUSE NOT KNOWN, ERROR NUMBER IS  25 ", " DEVICE NAME IS "}},
        {61, {" CAUSE NOT KNOWN, ERROR NUMBER IS  61 ", " DEVICE NAME IS "}},
        {76, {" CAUSE NOT KNOWN, ERROR NUMBER IS  76 ", " DEVICE NAME IS "}},
    };
    // A new state for each case puts the first line on row 1 and leaves the device name empty.
    for (const LinesCase& c : cases) {
        auto state = ScriptedState({"N"});
        state->records.current_record = "0930 K1ABC BBS";
        EXPECT_EQ(Stop(*state, c.number), 0) << c.number;
        int row = 1;
        for (const std::string& line : c.lines) {
            EXPECT_EQ(RowText(state->console.screen, row).substr(0, line.size()), line) << c.number;
            // Row drops trailing blanks, so its length shows that nothing else follows the text.
            // For " BAD FILE NUMBER " the last visible character has index 15, and the row must be
            // 16 long.
            EXPECT_EQ(Row(*state, row).size(), line.find_last_not_of(' ') + 1) << c.number << " row " << row;
            ++row;
        }
        // The number is shown with a blank before it, and the empty device name adds nothing
        // visible after it.
        std::string number = " " + std::to_string(c.number);
        EXPECT_EQ(Row(*state, row++), number) << c.number;
        EXPECT_EQ(Row(*state, row++), "RECORD BEING PROCESSED------") << c.number;
        EXPECT_EQ(Row(*state, row++), "0930 K1ABC BBS") << c.number;
        // With the two lines of failure 7 the question lands on row 6, with a single line on row
        // 5.
        EXPECT_EQ(Row(*state, row++), std::string(kQuestion) + "N") << c.number;
    }
}

TEST(ErrorStop, FileNotFoundScreenFromTheCursor) {
    auto state = ScriptedState({"n"});
    ScreenSink screen(state->console.screen);
    // This line stands for earlier output; the stop must carry on below it, on row 2, without
    // clearing the screen.
    WriteText(screen, " Please enter LOG Filename. ? NOSUCH.LOG");
    EndLine(screen);
    EXPECT_EQ(Stop(*state, 53), 0);
    // The empty line after the dashes is the current record, which was never set. The last line
    // ends require rows 7 and 8 to be blank.
    const std::string expect = std::string(
                                   " Please enter LOG Filename. ? NOSUCH.LOG\n"
                                   " FILE NOT FOUND\n"
                                   " 53\n"
                                   "RECORD BEING PROCESSED------\n"
                                   "\n") +
                               kQuestion + "n\n\n";
    EXPECT_EQ(test::ScreenText(*state).substr(0, expect.size()), expect);
    EXPECT_EQ(RowText(state->console.screen, 2).substr(0, 16), " FILE NOT FOUND ");
}

TEST(ErrorStop, OnlyTheWholeAnswerNEnds) {
    // Blanks around the letter and its case don't matter, but "no" continues just as "Y" and an
    // empty answer do.
    const std::pair<const char*, bool> cases[] = {
        {"N", true}, {"n", true}, {"  n ", true}, {"", false}, {"Y", false}, {"yes", false}, {"no", false},
    };
    for (const auto& [answer, ends] : cases) {
        auto state = ScriptedState({answer});
        int status = Stop(*state, 53);
        EXPECT_EQ(status, ends ? 0 : -1) << "answer [" << answer << "]";
        if (!ends) {
            // Twenty-five empty rows are joined by 24 line ends.
            EXPECT_EQ(test::ScreenText(*state), std::string(24, '\n')) << "continuing clears the screen";
            // Both fields must be reset, because a failure that arrives while handling is still
            // set ends the program without a question.
            EXPECT_EQ(state->errors.failure_number, 0);
            EXPECT_FALSE(state->errors.handling);
        }
    }
}

TEST(ErrorStop, CommaAnswerIsAskedAgain) {
    // The unquoted comma makes the first answer invalid before it is judged as yes or no, so one
    // stop consumes both answers and shows the whole question again.
    auto state = ScriptedState({"y,n", "N"});
    EXPECT_EQ(Stop(*state, 53), 0);
    EXPECT_EQ(Row(*state, 5), std::string(kQuestion) + "y,n");
    EXPECT_EQ(Row(*state, 6), "Redo from start");
    EXPECT_EQ(Row(*state, 7), std::string(kQuestion) + "N");
}

TEST(ErrorStop, PrinterNotReadyReturnsToTheOutputChoiceWithoutTheDialog) {
    ScratchDir dir;
    // This answer must still be in the script at the end, which proves that no question was asked.
    auto state = ScriptedState({"unused"});
    test::WriteFile("K1ABC", "x\r\n");
    // An open channel is needed to show that this way out, unlike the dialog, leaves the files
    // alone.
    OpenChannel(state->console.files, kTempLogChannel, "K1ABC", ChannelMode::Append);
    FailureStop(state->console, state->errors, state->records.current_record, Failure{24, kPrinterDevice});
    EXPECT_EQ(state->errors.device_name, "LPT1");
    EXPECT_EQ(Row(*state, 1), " LPT1: OUT OF PAPER OR NOT TURNED ON");
    EXPECT_EQ(RowText(state->console.screen, 1).substr(0, 37), " LPT1: OUT OF PAPER OR NOT TURNED ON ");
    EXPECT_EQ(Row(*state, 2), "");
    // The message takes row 1 and an empty line row 2, so later output starts on row 3.
    EXPECT_EQ(state->console.screen.row, 3);
    EXPECT_FALSE(ScriptUsedUp(state->console.keyboard)) << "no question asked";
    EXPECT_EQ(state->errors.failure_number, 0);
    EXPECT_FALSE(state->errors.handling);
    EXPECT_NE(Channel(state->console.files, kTempLogChannel).mode, ChannelMode::Closed) << "nothing is closed";
    // The stop left the channel open, so the test closes it itself.
    CloseAllChannels(state->console.files);
}

// Lines appended to a temp log are kept; a text report that was being written
// when the failure came is not put in place of the old one.
TEST(ErrorStop, DialogClosesTheChannelsKeepsAppendedLinesAndDropsAnUnfinishedReport) {
    ScratchDir dir;
    test::WriteFile("IN.LOG", "line\r\n");
    test::WriteFile("TABLE.TXT", "old table\r\n");
    auto state = ScriptedState({"Y"});
    // One channel in each mode, because closing treats them differently: the append is kept, the
    // unfinished write is discarded.
    OpenChannel(state->console.files, kMainChannel, "IN.LOG", ChannelMode::Read);
    OpenChannel(state->console.files, kTextReportChannel, "TABLE.TXT", ChannelMode::Write);
    OpenChannel(state->console.files, kTempLogChannel, "K1ABC", ChannelMode::Append);
    FileSink table(Channel(state->console.files, kTextReportChannel));
    WriteText(table, "counted so far");
    EndLine(table);
    FileSink temp(Channel(state->console.files, kTempLogChannel));
    WriteText(temp, "appended");
    EndLine(temp);
    // Failure 61 goes through the dialog, and "Y" makes the stop return after the channels are
    // closed.
    EXPECT_EQ(Stop(*state, 61), -1);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Channel(state->console.files, n).mode, ChannelMode::Closed) << n;
    // The old contents survive because the new report takes the file's place only when it is
    // completed.
    EXPECT_EQ(ReadFile("TABLE.TXT"), "old table\r\n");
    EXPECT_EQ(ReadFile("K1ABC"), "appended\r\n");
    std::size_t files = 0;
    // Each regular file adds one, so a leftover temporary file would make the count 4.
    for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
    EXPECT_EQ(files, 3u) << "IN.LOG, TABLE.TXT, K1ABC and no temporary file";
    // The channels open normally again afterwards.
    OpenChannel(state->console.files, kTempLogChannel, "K1ABC", ChannelMode::Append);
    CloseChannel(state->console.files, kTempLogChannel);
}

TEST(ErrorStop, DeviceNameOutlivesTheStop) {
    ScratchDir dir;
    // A printer that is not there: 68, and the device name becomes LPT1.
    std::string missing = (dir.path() / "no-such-dir" / "lp0").string();
    ::setenv("PELD_PRINTER", missing.c_str(), 1);
    // "Y" lets the first stop return, and "N" ends the second.
    auto state = ScriptedState({"Y", "N"});
    // Made outside the try block, so the failure has to come from the first write and not from
    // setting up the sink.
    PrinterSink printer(state->console.printer, state->console.screen);
    // Number 0 stays in place if nothing is thrown, and the check for 68 then fails.
    Failure failure{0, ""};
    try {
        WriteText(printer, "header");
    } catch (const Failure& f) {
        failure = f;
    }
    ::unsetenv("PELD_PRINTER");
    EXPECT_EQ(failure.number, 68);
    EXPECT_EQ(failure.device, "LPT1");
    EXPECT_EQ(Stop(*state, failure), -1);
    // A later failure of a file still shows the printer's name.
    EXPECT_EQ(Stop(*state, 70), 0);
    EXPECT_EQ(Row(*state, 1), " CAUSE NOT KNOWN, ERROR NUMBER IS  70");
    EXPECT_EQ(Row(*state, 2), " DEVICE NAME IS LPT1");
    // The name starts at column 15: three characters for the number and 11 blanks fill the first
    // 14 columns.
    EXPECT_EQ(Row(*state, 3), " 70" + std::string(11, ' ') + "LPT1");
}

TEST(ErrorStop, FailureWhileHandlingEndsAtOnce) {
    auto state = ScriptedState({"Y"});
    // Set by hand to imitate a second failure arriving in the middle of a stop.
    state->errors.handling = true;
    state->errors.failure_number = 61;
    // Status 1 tells this end apart from an answered "N", which gives 0.
    EXPECT_EQ(Stop(*state, 57), 1);
    EXPECT_FALSE(ScriptUsedUp(state->console.keyboard)) << "no question asked";
}

TEST(ErrorStop, EraseWithNothingToEraseContinuesAtTheMenu) {
    ScratchDir dir;
    // A report is not a temp log, so the erase must leave it in place.
    test::WriteFile("REPORT.OUT", "x\r\n");
    // One script feeds the erase, the stop and the menu in turn. A step that asked one question
    // more or fewer would shift the answers of the steps after it.
    auto state = ScriptedState({"", "Y", "R", "NEXT.REP"});
    int number = 0;
    try {
        EraseTempLogs(state->console.screen, state->console.keyboard, state->console.files, state->console.printer,
                      state->own_executable);
    } catch (const Failure& f) {
        number = f.number;
    }
    // The later steps make sense only after this failure; a number still at 0 would mean that the
    // erase threw nothing.
    ASSERT_EQ(number, 53);
    EXPECT_EQ(Stop(*state, number), -1);
    MenuAnswer menu = AskMainMenu(state->console.screen, state->console.keyboard);
    EXPECT_EQ(menu.choice, MenuChoice::Report);
    // The menu text on row 1 shows that the stop cleared the screen before going on.
    EXPECT_EQ(Row(*state, 1), "Do not process any logs once a report has been processed.");
    EXPECT_TRUE(std::filesystem::exists("REPORT.OUT"));
}

struct RecordCase {
    const char* stop_text;
    std::string record;
};

// This stop gets a text instead of a failure number, so the dialog below it reports number 0 with
// the cause not known. The second case has an empty record, which leaves nothing between the
// arrows.
TEST(ErrorStop, RecordErrorScreen) {
    const RecordCase cases[] = {
        {kTimeOutText, "0930 K1ABC BBS  connected"},
        {kTooManyRecordsText, ""},
    };
    for (const RecordCase& c : cases) {
        auto state = ScriptedState({"N"});
        state->records.current_record = c.record;
        // Set beforehand so that the name shows up in both places where the dialog prints it.
        state->errors.device_name = "LPT1";
        int status = 0;
        try {
            RecordErrorStop(state->console, state->errors, state->records.current_record, c.stop_text);
            // Marks a stop that returned, which would be wrong after the answer "N".
            status = -1;
        } catch (const ProgramEnd& end) {
            status = end.status;
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(state->console.screen.bells, 1);
        // The screen starts on row 23 and scrolls; after the answer the cursor
        // is on row 24, so the eleven lines stand on rows 13 to 23.
        const std::string expect[] = {
            "Last record inputed -->" + c.record + "<--",
            "THE FOLLOWING RECORD HAS AN ERROR IN IT......",
            c.stop_text,
            "CAUTION - If records have been read in from a defective file",
            "          calculations could be incorrect.",
            " CAUSE NOT KNOWN, ERROR NUMBER IS  0",
            " DEVICE NAME IS LPT1",
            " 0" + std::string(12, ' ') + "LPT1",
            "RECORD BEING PROCESSED------",
            c.record,
            std::string(kQuestion) + "N",
        };
        // The screen has scrolled, so the rows are counted from 13; the question with its answer
        // is on row 23.
        for (int i = 0; i < 11; ++i) EXPECT_EQ(Row(*state, 13 + i), expect[i]) << c.stop_text << " line " << i;
        EXPECT_EQ(state->console.screen.row, 24);
    }
    // The row check takes its expected text from this same constant and would follow a change to
    // it; the fixed length would not.
    EXPECT_EQ(std::string(kTimeOutText).size(), 25u);
}

// The label has 23 characters, so a record of 70 no longer fits beside it in 80 columns and moves
// whole to the next row.
TEST(ErrorStop, LongRecordStartsOnALineOfItsOwn) {
    auto state = ScriptedState({"Y"});
    state->records.current_record = std::string(70, 'r');
    RecordErrorStop(state->console, state->errors, state->records.current_record, kTimeOutText);
    EXPECT_EQ(test::ScreenText(*state), std::string(24, '\n')) << "continuing clears the screen";
    // A second state is needed because continuing cleared the first screen; only a stop that ends
    // the program leaves its rows to look at.
    auto ends = ScriptedState({"N"});
    ends->records.current_record = std::string(70, 'r');
    EXPECT_THROW(RecordErrorStop(ends->console, ends->errors, ends->records.current_record, kTimeOutText), ProgramEnd);
    // From row 23: the label alone, then the record with "<--" after it.
    EXPECT_EQ(Row(*ends, 12), "Last record inputed -->");
    // Record and arrow together take 73 columns. The extra row makes twelve lines of the usual
    // eleven, so the first one stands on row 12 instead of 13.
    EXPECT_EQ(Row(*ends, 13), std::string(70, 'r') + "<--");
    EXPECT_EQ(Row(*ends, 14), "THE FOLLOWING RECORD HAS AN ERROR IN IT......");
    // Here the record stands alone under the dashes, without the arrow, one row above the
    // question.
    EXPECT_EQ(Row(*ends, 22), std::string(70, 'r'));
}

}  // namespace
}  // namespace peld
