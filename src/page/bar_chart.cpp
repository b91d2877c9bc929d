#include "page/bar_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace peld {

std::string TextBar(double value, double max, int width) {
    if (!(max > 0) || !(value > 0) || width <= 0) return {};
    // Eighths of a character, at least one so that a small value still shows.
    const long eighths = std::max(1L, std::lround(8.0 * width * std::min(value, max) / max));
    static const char* const kParts[] = {"", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
    std::string bar;
    for (long i = 0; i < eighths / 8; ++i) bar += "\u2588";
    bar += kParts[eighths % 8];
    return bar;
}

void AppendBar(std::string& out, double value, double max, int width, const char* cls) {
    const double percent = (max > 0 && value > 0) ? 100.0 * std::min(value, max) / max : 0.0;
    char w[32];
    std::snprintf(w, sizeof w, "%.1f", percent);
    out += "<svg viewBox=\"0 0 100 1\" preserveAspectRatio=\"none\" aria-hidden=\"true\"><rect";
    if (cls) {
        out += " class=\"";
        out += cls;
        out += '"';
    }
    out += " width=\"";
    out += w;
    out += "\" height=\"1\"/></svg>";
    if (std::string text = TextBar(value, max, width); !text.empty()) {
        out += "<span class=\"tb\" aria-hidden=\"true\">";
        out += text;
        out += "</span>";
    }
}

std::string ScaleNote(const std::string& what) { return "<p class=\"scale\">Longest bar: " + what + ".</p>\n"; }

}  // namespace peld
