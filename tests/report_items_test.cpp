/*
 * Checks how the bytes of a report are cut into text and number items, mostly from memory with a
 * chosen number of bytes per refill. The item readers work on one channel and each starts where
 * the last one stopped, so the order of the reads is part of every case. Two ways of reading are
 * also set against each other: whole pieces against single bytes, and a record taken at once
 * against its eleven items. They must agree on the values and on where they stop. Failures are
 * checked by number, and the last test reads from a real file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <variant>
#include <vector>

#include "errors/failure.h"
#include "os/byte_source.h"
#include "os/file_channel.h"
#include "report/report_items.h"
#include "support/failure_of.h"
#include "support/scratch_dir.h"

namespace peld {
namespace {

using test::ScratchDir;

// One item to read: a text, or a number.
using Item = std::variant<std::string, float>;

// The type held by each Item chooses the reader: a string is read with ReadTextItem, a float with
// ReadNumberItem. The same bytes can therefore be expected as a text in one case and as 0 in
// another.
struct ItemCase {
    const char* what;
    std::string bytes;
    std::vector<Item> items;  // read in order; the file must then be at its end
};

// Makes control characters visible, since a raw CR or LF in a failure message would hide the
// difference it reports.
std::string Show(const std::string& s) {
    std::string out;
    for (char ch : s) {
        // As a signed char, a byte above 127 would be negative and would pass the test for control
        // characters below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 32)
            out += "\\x" + std::to_string(c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

TEST(ReportItems, ItemRules) {
    // Bytes with a NUL carry an explicit length, since a string built from the bare literal would
    // stop at the NUL. That literal is also split, because "\01" would be read as one octal
    // escape. The rounded values follow from the 24 bits of single precision: 16777217 is 2^24 + 1
    // and falls to the even neighbour 16777216, and near 123456789 the values lie 8 apart, which
    // gives 123456792.
    const ItemCase cases[] = {
        {"writer's line", "\"Q1ABC\",3,0,1,25\r\n", {std::string("Q1ABC"), 3.f, 0.f, 1.f, 25.f}},
        {"quoted text keeps commas and line ends", "\"A,B\r\nC\",1\r\n", {std::string("A,B\r\nC"), 1.f}},
        {"blanks after a closing quote", "\"A\"   ,\"B\"  \r\n", {std::string("A"), std::string("B")}},
        {"other text after a closing quote starts the next item", "\"A\"B,", {std::string("A"), std::string("B")}},
        {"quoted text runs to the end of the file", "\"ABC", {std::string("ABC")}},
        {"unquoted text to a comma, blanks and tabs trimmed",
         "  \t\tQ1 AB  ,X\r\n",
         {std::string("Q1 AB"), std::string("X")}},
        {"quote inside unquoted text", "Q\"1,", {std::string("Q\"1")}},
        {"empty line is an empty item", "\r\n\r\n5\r\n", {std::string(""), 0.f, 5.f}},
        {"blanks then a line end", "   \r\n", {std::string("")}},
        {"CR alone ends an item", "A\rB\r", {std::string("A"), std::string("B")}},
        {"LF alone ends an item like CR LF",
         "\"START\"\n\"Q1\",1,2\nX\n",
         {std::string("START"), std::string("Q1"), 1.f, 2.f, std::string("X")}},
        {"a number ends at a blank; the comma after it is taken", "12  ,3 4\r\n", {12.f, 3.f, 4.f}},
        {"a number ends at the end of the file", "7", {7.f}},
        {"signs, points and exponents",
         "-3,+.5,1.5E+2,25D-1,.001,5.,-0\r\n",
         {-3.f, .5f, 150.f, 2.5f, .001f, 5.f, -0.f}},
        {"a lower-case e or d is text after the number", "1.5e2,2d1,1e3,7x,1.5E2\r\n", {1.5f, 2.f, 1.f, 7.f, 150.f}},
        {"text that is not a number gives 0", "ABC,-,.,E5,\"7\"\r\n", {0.f, 0.f, 0.f, 0.f, 0.f}},
        {"only the leading number counts", "12AB,1E,1E+,5#,5!,3.5.6\r\n", {12.f, 1.f, 1.f, 5.f, 5.f, 3.5f}},
        {"hexadecimal and octal notation read as 0", "&H1F,&O17,0x1F,017\r\n", {0.f, 0.f, 0.f, 17.f}},
        {"rounded to single precision", "16777217,0.1,1234567.5\r\n", {16777216.f, 0.1f, 1234567.5f}},
        {"whole numbers of up to nine digits and beyond, signed, zero-led, before every separator",
         "0,-0,007,-12 ,123456789\r999999999\n1234567891,-16777217  ,\"X\"\r\n",
         {0.f, -0.f, 7.f, -12.f, 123456792.f, 1e9f, 1234567936.f, -16777216.f, std::string("X")}},
        {"too small to hold gives 0", "1E-50,-0.000001E-45\r\n", {0.f, 0.f}},
        {"NUL bytes are dropped",
         std::string("\"Q\0"
                     "1\",1\0"
                     "2\r\n",
                     11),
         {std::string("Q1"), 12.f}},
        {"Ctrl-Z is the end of the file", "\"A\",1\x1A,2,3", {std::string("A"), 1.f}},
        {"an empty text item from a comma", ",5", {std::string(""), 5.f}},
    };
    // The bytes in memory, refilled one, two or all at a time, so that every
    // look-ahead also meets a refill of the buffer.
    for (const ItemCase& c : cases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, kReadBufferSize}) {
            // Reading uses the channel up, so each size gets a fresh one.
            FileChannel ch = MemoryChannel(c.bytes, chunk);
            for (std::size_t i = 0; i < c.items.size(); ++i) {
                if (const std::string* text = std::get_if<std::string>(&c.items[i])) {
                    EXPECT_EQ(Show(ReadTextItem(ch)), Show(*text)) << c.what << ", item " << i << ", chunk " << chunk;
                } else {
                    float want = std::get<float>(c.items[i]);
                    float got = ReadNumberItem(ch);
                    // Compared exactly, without a tolerance, because rounding to single precision
                    // is one of the rules under test.
                    EXPECT_EQ(got, want) << c.what << ", item " << i << ", chunk " << chunk;
                    // 0 and -0 compare equal, so the sign of "-0" needs a check of its own.
                    EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.what << ", item " << i;
                }
            }
            // Catches a reader that leaves a separator or part of an item behind. In the Ctrl-Z
            // case this holds although ",2,3" still follows in the bytes.
            EXPECT_TRUE(AtEnd(ch)) << c.what << ", chunk " << chunk;
        }
    }
}

// A record taken in whole pieces of the buffer and one byte at a time ends
// at the same place: the same line, item and line end after every item.
TEST(ReportItems, PlaceIsTheSameWhateverThePiecesTheBytesComeIn) {
    const std::string files[] = {
        "\"START\"\r\n\"Q1\",1,2,3,4,5,6,7,8,9,10\r\n\"END\",1,2,3,4,5,6,7,8,9,10\r\n",
        "\"Q1\",1\n2\r3\r\n\r\n12345678,1234567,7 ,8\r\n\"A\rB\nC\",-1,0.5\n9",
        std::string("\"Q\0\"\r\n1\0,2\r\n", 12),
    };
    for (const std::string& bytes : files) {
        FileChannel whole = MemoryChannel(bytes);
        FileChannel bytewise = MemoryChannel(bytes, 1);
        // Both places are carried through the whole file, so a slip at one item also shows in the
        // items after it.
        ItemPlace a, b;
        for (int i = 0; !AtEnd(whole); ++i) {
            // Items 0, 11 and 22 are read as text and the rest as numbers, as in records of one
            // text and ten counters. In the second file this falls out of step on purpose of the
            // bytes: the quoted text is item 9 and read as a number, and 0.5 is item 11 and read
            // as text.
            if (i % 11 == 0) {
                EXPECT_EQ(ReadTextItem(whole, &a), ReadTextItem(bytewise, &b)) << Show(bytes) << ", item " << i;
            } else {
                EXPECT_EQ(ReadNumberItem(whole, &a), ReadNumberItem(bytewise, &b)) << Show(bytes) << ", item " << i;
            }
            // Tied together, the five fields are compared in one step and a difference in any one
            // of them fails.
            EXPECT_EQ(std::tie(a.line, a.item_line, a.item, a.line_ended, a.after_cr),
                      std::tie(b.line, b.item_line, b.item, b.line_ended, b.after_cr))
                << Show(bytes) << ", item " << i;
        }
        // The loop is steered by the other channel alone, so this shows that the bytewise one has
        // nothing left over.
        EXPECT_TRUE(AtEnd(bytewise)) << Show(bytes);
    }
}

// A record as the writer writes it is taken from the buffer in one piece, with
// the text and numbers that the items read one by one give; any other bytes
// are left to the items, nothing taken.
TEST(ReportItems, AWritersRecordIsTakenAsItsItemsRead) {
    // whole says whether the line must be taken in one piece; where it is false, the comment
    // beside the case names what rules it out.
    struct Case {
        std::string line;
        bool whole;
    };
    // Seven digits are the most that is taken. The largest such number, 9999999, is below 2^24 =
    // 16777216, so each of them is exact in single precision; eight digits may need rounding.
    const Case cases[] = {
        {"\"Q1ABC\",3,0,1,25,2,0,4,12,1,0\r\n", true},
        {"\"A,B C\",1234567,0,0,0,0,0,0,0,0,7654321\r\n", true},
        {"\"\",0,0,0,0,0,0,0,0,0,0\r\n", true},
        {"\"Q1\",12345678,0,0,0,0,0,0,0,0,0\r\n", false},  // eight digits
        {"\"Q1\",1,2,3,4,5,6,7,8,9\r\n", false},           // nine counters
        {"\"Q1\",1,2,3,4,5,6,7,8,9,10,11\r\n", false},     // eleven
        {"\"Q1\",1,,3,4,5,6,7,8,9,10\r\n", false},         // an empty counter
        {"\"Q1\",1,-2,3,4,5,6,7,8,9,10\r\n", false},       // a sign
        {"\"Q1\",1,2 ,3,4,5,6,7,8,9,10\r\n", false},       // a blank
        {"\"Q1\",1,2,3,4,5,6,7,8,9,1.5\r\n", false},       // a point
        {"\"Q1\",1,2,3,4,5,6,7,8,9,10\n", false},          // LF alone
        {"\"Q1\",1,2,3,4,5,6,7,8,9,10\r", false},          // CR alone
        {"\"Q1\",1,2,3,4,5,6,7,8,9,10", false},            // the file's end
        {"\"Q1\" ,1,2,3,4,5,6,7,8,9,10\r\n", false},       // a blank after the quote
        {"\"Q\r1\",1,2,3,4,5,6,7,8,9,10\r\n", false},      // a CR in the text
        {std::string("\"Q\0"
                     "1\",1,2,3,4,5,6,7,8,9,10\r\n",
                     28),
         false},
        {"\"Q1\",1,2,3,4\x1A,5,6,7,8,9,10\r\n", false},
        {"Q1,1,2,3,4,5,6,7,8,9,10\r\n", false},  // unquoted
    };
    for (const Case& c : cases) {
        // The text behind the line shows where the reading stopped: too much taken would damage
        // it, too little would leave something in front of it.
        const std::string bytes = c.line + "\"NEXT\"";
        FileChannel taken = MemoryChannel(bytes);
        FileChannel items = MemoryChannel(bytes);
        PeekByte(taken);  // the buffer filled
        ReportRecord r;
        // An assertion, because the checks below differ with the answer and mean nothing if it is
        // wrong.
        ASSERT_EQ(TakeWriterRecord(taken, r), c.whole) << Show(c.line);
        if (!c.whole) {
            // All bytes are still waiting, so a refused line can be read again from its first byte
            // by the item readers.
            EXPECT_EQ(Available(taken).size(), bytes.size()) << Show(c.line);
            continue;
        }
        EXPECT_EQ(r.text, ReadTextItem(items)) << Show(c.line);
        for (std::size_t k = 0; k < r.numbers.size(); ++k)
            EXPECT_EQ(r.numbers[k], ReadNumberItem(items)) << Show(c.line);
        // Both channels must now stand at the same byte, directly behind the record's CR LF.
        EXPECT_EQ(ReadTextItem(taken), "NEXT") << Show(c.line);
        EXPECT_EQ(ReadTextItem(items), "NEXT") << Show(c.line);
    }
}

// Blanks before a line end are an empty item, but blanks before the end of the file are no item at
// all and fail. The third text is split so that the 5 does not become part of the hexadecimal
// escape; it stands behind the Ctrl-Z and must not be reached.
TEST(ReportItems, EndOfFileWhileSkippingBlanksIs62) {
    const std::string files[] = {"", "   ",
                                 "\x1A"
                                 "5",
                                 "\"A\",  "};
    for (const std::string& bytes : files) {
        for (bool text : {true, false}) {
            FileChannel ch = MemoryChannel(bytes);
            // Takes the one real item off first, so that only blanks remain, as in the other
            // texts.
            if (bytes.rfind("\"A\"", 0) == 0) ReadTextItem(ch);
            // The casts to void give both branches one type, which the conditional operator needs
            // here.
            EXPECT_EQ(test::FailureOf([&] { text ? (void)ReadTextItem(ch) : (void)ReadNumberItem(ch); }), 62)
                << Show(bytes);
        }
    }
}

// The largest single is about 3.4028E38, so 1E39 and -4E38 are too big by size, whatever the sign.
// The long row of digits gets there without an exponent, and the last text has an exponent that
// would not fit in 32 bits and must not wrap round to a small one.
TEST(ReportItems, NumbersBeyondSinglePrecisionFailWithOverflow) {
    for (const char* text : {"1E39", "-4E38", "1000000000000000000000000000000000000000", "1D99999999999999999"}) {
        EXPECT_EQ(test::FailureOf([&] { ParseNumberText(text); }), 6) << text;
    }
    EXPECT_EQ(ParseNumberText("3.4E38"), 3.4e38f);
    // Too small is not a failure: the value becomes 0.
    EXPECT_EQ(ParseNumberText("0.00000000000000000000000000000000000000000000000000001E-5"), 0.0f);
}

// From a file, as the report reader reads it.
TEST(ReportItems, RecordIsElevenItemsAcrossLines) {
    ScratchDir dir;
    // The three lines hold 4, 6 and 1 items of the record. It ends by count and not at a line end,
    // so "Q2" on the third line is left for the next read.
    test::WriteFile("ITEMS.RPT", "\"Q1\",1,2,3\r\n4,5,6,7,8,9\r\n10,\"Q2\"");
    FileChannels files;
    OpenChannel(files, kMainChannel, "ITEMS.RPT", ChannelMode::Read);
    FileChannel& ch = Channel(files, kMainChannel);
    ReportRecord r;
    ReadReportRecord(ch, r);
    EXPECT_EQ(r.text, "Q1");
    EXPECT_EQ(r.numbers, (Counters{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(ReadTextItem(ch), "Q2");
    // Closed before the scratch folder goes away at the end of the test.
    CloseAllChannels(files);
}

}  // namespace
}  // namespace peld
