/*
 * Upper-cases a copy, so the caller's text stays as it was.
 */
#include "text/upper_case.h"

namespace peld {

std::string UpperCase(std::string_view text) {
    std::string out(text);
    UpperCaseInPlace(out);
    return out;
}

}  // namespace peld
