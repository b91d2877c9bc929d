// The console: the screen, the keyboard, the printer and the file channels,
// each the only holder of its own state.
#pragma once

#include "console/file_channel.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "console/screen.h"

namespace peld {

struct Console {
    Screen screen;
    Keyboard keyboard;
    Printer printer;
    FileChannels files;
};

}  // namespace peld
