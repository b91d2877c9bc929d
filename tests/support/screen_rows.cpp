/*
 * Reads the screen model back as text, ScreenText building on Row.
 */
#include "support/screen_rows.h"

namespace peld::test {

std::string Row(const Screen& screen, int row) {
    std::string text = RowText(screen, row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string ScreenText(const Screen& screen) {
    std::string all;
    for (int r = 1; r <= kScreenRows; ++r) {
        all += Row(screen, r);
        // Line ends stand only between rows, so a blank screen gives 24 of them.
        if (r < kScreenRows) all += '\n';
    }
    return all;
}

}  // namespace peld::test
