/*
 * Flushes the screen last, since the printer's shutdown is handed it too.
 */
#include "console/console.h"

namespace peld {

void CloseConsole(Console& console) {
    CloseAllChannels(console.files);
    PrinterShutdown(console.printer, console.screen);
    FlushScreen(console.screen);
}

}  // namespace peld
