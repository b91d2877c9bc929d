/*
 * Checks a name quoted as one shell word, both against fixed text and with a real shell. Each word
 * is compared, parsed within a command, then expanded and read back as the original name.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "text/shell_word.h"

namespace peld {
namespace {

// What /bin/sh prints of `printf %s WORD`: the word as the shell reads it.
std::string ReadBackByTheShell(const std::string& word) {
    // printf %s adds no newline, so the output can be compared byte for byte.
    FILE* sh = popen(("printf %s " + word).c_str(), "r");
    std::string out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, sh)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(sh), 0) << word;
    return out;
}

// Whether `sh -n` parses the command.
bool ShellParses(const std::string& command) {
    // With -n the shell only checks syntax, so the rm command written here never runs.
    FILE* sh = popen("sh -n 2>/dev/null", "w");
    std::fputs(command.c_str(), sh);
    return pclose(sh) == 0;
}

TEST(ShellWord, TheShellReadsTheWordBackAsTheName) {
    // A single quote cannot stand inside single quotes, so Q1'AB closes them, adds \' and reopens.
    // The empty name needs '' or the argument would vanish.
    struct Case {
        std::string name;
        std::string word;
    } cases[] = {
        {"Q1ABC", "Q1ABC"},
        {"nov-2026.log", "nov-2026.log"},
        {"logs/a+b,c:d@e%f_g", "logs/a+b,c:d@e%f_g"},
        {"Q5GH 7", "'Q5GH 7'"},
        {"Q1'AB", "'Q1'\\''AB'"},
        {"''", "''\\'''\\'''"},
        {"", "''"},
        {"$HOME `id` \"x\" \\ * ? ; & | < > ( ) { } ~ # !", "'$HOME `id` \"x\" \\ * ? ; & | < > ( ) { } ~ # !'"},
        {"-rf", "-rf"},
        {"tab\there\nnewline", "'tab\there\nnewline'"},
    };
    for (const Case& c : cases) {
        const std::string word = ShellWord(c.name);
        EXPECT_EQ(word, c.word) << c.name;
        EXPECT_TRUE(ShellParses("rm -- " + word + " x\n")) << word;
        EXPECT_EQ(ReadBackByTheShell(word), c.name) << word;
    }
}

}  // namespace
}  // namespace peld
