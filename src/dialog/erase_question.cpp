/*
 * Shows a warning, asks once, and deletes the files that ErasableFiles names unless the answer is
 * N.
 */
#include "dialog/erase_question.h"

#include <string>
#include <vector>

#include "console/console_sinks.h"
#include "console/printer.h"
#include "dialog/ask.h"
#include "dialog/questions.h"
#include "errors/failure.h"
#include "errors/failure_numbers.h"
#include "ingest/temp_log_names.h"
#include "os/file_channel.h"
#include "text/upper_case.h"

namespace peld {

void EraseTempLogs(Screen& screen, Keyboard& keyboard, FileChannels& files, const Printer& printer,
                   const std::string& own_executable) {
    ScreenSink out(screen);
    WriteText(out, " WARNING -  the next step will erase ALL files in this SUB-directory with ");
    EndLine(out);
    WriteText(out, "            no filename EXTENSION. Failure to erase temp logs will make   ");
    EndLine(out);
    WriteText(out, "            the next report processed inaccurate.");
    EndLine(out);
    std::string answer = Ask(screen, keyboard, kAskErase);
    // Only n or N declines. An empty answer, or a word such as NO, goes on to the erasing.
    if (UpperCase(answer) == "N") return;
    std::vector<std::string> names = ErasableFiles(files, own_executable, printer.printed_file);
    // Having nothing to erase is reported as a Failure, so a caller must expect one here. The list
    // is complete before the first deletion starts.
    if (names.empty()) throw Failure{kFileNotFound};
    for (const std::string& name : names) DeleteFile(files, name);
}

}  // namespace peld
