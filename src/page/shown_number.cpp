#include "page/shown_number.h"

#include <cmath>

#include "merge/held_numbers.h"
#include "text/number_form.h"

namespace peld {

void AppendShownNumber(std::string& out, float value) {
    // Below 2^24 every whole number is a float of its own, so its digits are
    // the shortest text that reads back as it: ExactNumber's text (-0 as 0).
    if (std::fabs(value) < 16777216.0f && std::trunc(value) == value) {
        AppendInteger(out, static_cast<long long>(value));
        return;
    }
    out += ExactNumber(value);
}

}  // namespace peld
