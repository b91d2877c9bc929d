// The bars of the page's charts. Each bar is a tiny SVG of its own, so that
// each row of a chart is a table row whose label and value any reader shows,
// and beside it the same bar as text (block characters) that the style sheet
// hides: a text browser ignores the styles and draws no SVG, and shows that.
#pragma once

#include <string>

namespace peld {

// The bar as text: `value` against `max` in at most `width` characters, in
// eighths of one (U+2588 and U+2589 to U+258F); empty for no value.
std::string TextBar(double value, double max, int width);

// The cell's bar, appended to `out`: the SVG and TextBar of `width`
// characters. `cls` is the SVG bar's class (its colour), or none.
void AppendBar(std::string& out, double value, double max, int width, const char* cls = nullptr);

// The scale of a chart, a paragraph below it: "Longest bar: " and `what`.
std::string ScaleNote(const std::string& what);

}  // namespace peld
