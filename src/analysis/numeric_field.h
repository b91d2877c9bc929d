// Reading a record's field as a number.
#pragma once

#include <string_view>

namespace peld {

// Blanks, tabs, CRs and LFs are skipped wherever they stand; an optional sign,
// digits and one optional decimal point are read up to the first other
// character. A field without any digit gives 0, except that an ampersand
// followed by a digit from 0 to 7 gives that digit. Never fails.
float NumericField(std::string_view field);

}  // namespace peld
