/*
 * Puts counts into words; only exactly 1 takes the singular, so 0 and -1 both get `many`.
 */
#include "text/counted_words.h"

namespace peld {

std::string CountedWords(long n, std::string_view one, std::string_view many) {
    std::string text = std::to_string(n);
    text += ' ';
    text += n == 1 ? one : many;
    return text;
}

std::string TimesWord(long n) {
    if (n == 2) return "twice";
    if (n == 3) return "three times";
    return std::to_string(n) + " times";
}

}  // namespace peld
