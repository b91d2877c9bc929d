#include "console/line_editor.h"

#include <unistd.h>

#include <cerrno>

#include "console/keyboard.h"
#include "console/screen.h"
#include "errors/failure.h"

namespace peld {

void ThrowBreak(Screen& screen) {
    if (screen.col != 1) ScreenLineEnd(screen);
    ScreenWrite(screen, "*Break*");
    ScreenLineEnd(screen);
    FlushScreen(screen);
    throw ProgramEnd{0};
}

std::string EditLine(Keyboard& kb, Screen& screen) {
    std::string line;
    for (;;) {
        FlushScreen(screen);
        unsigned char c = 0;
        ssize_t n = ::read(kb.in_fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ScreenLineEnd(screen);
            ScreenWrite(screen, "*Break*");
            ScreenLineEnd(screen);
            FlushScreen(screen);
            throw ProgramEnd{1};
        }
        if (c == 3) ThrowBreak(screen);
        if (c == '\r' || c == '\n') {
            ScreenLineEnd(screen);
            return line;
        }
        if (c == 127 || c == 8) {
            if (!line.empty()) {
                line.pop_back();
                if (screen.col > 1) {
                    MoveCursor(screen, screen.row, screen.col - 1);
                    ScreenWrite(screen, " ");
                    MoveCursor(screen, screen.row, screen.col - 1);
                }
            }
            continue;
        }
        if (c < 32) continue;
        if (line.size() >= kMaxAnswer) {
            Bell(screen);
            continue;
        }
        line.push_back(static_cast<char>(c));
        ScreenWrite(screen, std::string_view(reinterpret_cast<const char*>(&c), 1));
    }
}

}  // namespace peld
