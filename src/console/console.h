// The console: the screen, the keyboard, the printer and the file channels,
// each the only holder of its own state.
#pragma once

#include "console/keyboard.h"
#include "console/printer.h"
#include "console/screen.h"
#include "os/file_channel.h"

namespace peld {

struct Console {
    Screen screen;
    Keyboard keyboard;
    Printer printer;
    FileChannels files;
};

// The end of the run, whichever way it comes, without failing: the file
// channels closed (appended lines written if they can be, a file being
// replaced left as it was), the printer closed, and the screen flushed.
void CloseConsole(Console& console);

}  // namespace peld
