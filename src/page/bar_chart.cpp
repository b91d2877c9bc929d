#include "page/bar_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace peld {

namespace {

// A text bar shows for a positive value of a positive scale, at least an
// eighth of a character.
bool ShowsTextBar(double value, double max, int width) { return max > 0 && value > 0 && width > 0; }

void AppendTextBar(std::string& out, double value, double max, int width) {
    // Eighths of a character, at least one so that a small value still shows.
    const long eighths = std::max(1L, std::lround(8.0 * width * std::min(value, max) / max));
    static const char* const kParts[] = {"", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
    for (long i = 0; i < eighths / 8; ++i) out += "\u2588";
    out += kParts[eighths % 8];
}

}  // namespace

std::string TextBar(double value, double max, int width) {
    std::string bar;
    if (ShowsTextBar(value, max, width)) AppendTextBar(bar, value, max, width);
    return bar;
}

void AppendBar(std::string& out, double value, double max, int width, const char* cls) {
    const double percent = (max > 0 && value > 0) ? 100.0 * std::min(value, max) / max : 0.0;
    char w[32];
    char* const w_end = std::to_chars(w, w + sizeof w, percent, std::chars_format::fixed, 1).ptr;
    out += "<svg viewBox=\"0 0 100 1\" preserveAspectRatio=\"none\" aria-hidden=\"true\"><rect";
    if (cls) {
        out += " class=\"";
        out += cls;
        out += '"';
    }
    out += " width=\"";
    out.append(w, static_cast<std::size_t>(w_end - w));
    out += "\" height=\"1\"/></svg>";
    if (ShowsTextBar(value, max, width)) {
        out += "<span class=\"tb\" aria-hidden=\"true\">";
        AppendTextBar(out, value, max, width);
        out += "</span>";
    }
}

std::string ScaleNote(const std::string& what) { return "<p class=\"scale\">Longest bar: " + what + ".</p>\n"; }

}  // namespace peld
