#include "apps/common/terminal_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct SafeCase {
    const char* what;
    std::string text;
    std::string shown;
};

// Each class of byte a terminal could act on, and what stays as it is.
const SafeCase safe_cases[] = {
    {"plain ASCII", "JD2451545 #1~", "JD2451545 #1~"},
    {"NUL", std::string("a\0b", 3), "a\\x00b"},
    {"C0 controls", "\x01\x07\x08\t\n\r\x1f", "\\x01\\x07\\x08\\x09\\x0a\\x0d\\x1f"},
    {"a title sequence", "\x1b]0;titlu\x07", "\\x1b]0;titlu\\x07"},
    {"clear screen", "\x1b[2J", "\\x1b[2J"},
    {"DEL", "a\x7f", "a\\x7f"},
    {"C1 as single bytes", "\x80\x9b\x9f", "\\x80\\x9b\\x9f"},
    {"C1 as code points", "\xc2\x80\xc2\x9b\xc2\x9f", "\\xc2\\x80\\xc2\\x9b\\xc2\\x9f"},
    {"the first letters after C1", "\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},
    {"letters of two, three, four bytes", "\xc8\x99\xe2\x82\xac\xf0\x9f\x8c\x8d",
     "\xc8\x99\xe2\x82\xac\xf0\x9f\x8c\x8d"},
    {"a stray continuation byte", "a\xa9z", "a\\xa9z"},
    {"a sequence cut short by ASCII", "\xe2\x82z", "\\xe2\\x82z"},
    {"a sequence cut short at the end", "\xf0\x9f\x8c", "\\xf0\\x9f\\x8c"},
    {"overlong forms", "\xc0\xaf\xc1\xbf\xe0\x80\xaf\xf0\x80\x80\xaf",
     "\\xc0\\xaf\\xc1\\xbf\\xe0\\x80\\xaf\\xf0\\x80\\x80\\xaf"},
    {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"the last code point and beyond", "\xf4\x8f\xbf\xbf\xf4\x90\x80\x80\xf5\xff",
     "\xf4\x8f\xbf\xbf\\xf4\\x90\\x80\\x80\\xf5\\xff"},
    {"a bad lead byte before a good letter", "\xff\xc8\x99", "\\xff\xc8\x99"},
};

TEST(TerminalSafe, EscapesEveryControlAndBadByteAndKeepsTheRest) {
    for (const SafeCase& c : safe_cases) {
        EXPECT_EQ(terminal_safe(c.text), c.shown) << c.what;
    }
}

TEST(TerminalSafe, EveryByteAloneIsKeptOnlyWhenPrintableAscii) {
    for (int b = 0; b < 256; ++b) {
        const std::string text(1, static_cast<char>(b));
        const std::string shown = terminal_safe(text);
        if (b >= 0x20 && b < 0x7f) {
            EXPECT_EQ(shown, text) << b;
        } else {
            EXPECT_EQ(shown.size(), 4U) << b;
            EXPECT_EQ(shown.substr(0, 2), "\\x") << b;
            EXPECT_EQ(std::stoi(shown.substr(2), nullptr, 16), b) << b;
        }
    }
}

struct CutCase {
    std::string text;
    std::size_t most;
    std::string shown;
    bool cut;
};

TEST(TerminalSafe, TakesAtMostTheCharactersAskedForThenAnEllipsis) {
    const CutCase cases[] = {
        {"abcdef", 3, "abc\u2026", true},
        {"abc", 3, "abc", false},
        {"ab", 3, "ab", false},
        {"\xc8\x99\xc8\x99\xc8\x99", 2, "\xc8\x99\xc8\x99\u2026", true},
        {"\x1b\x1b\x1b", 2, "\\x1b\\x1b\u2026", true},
        {"\xc2\x9b"
         "ab",
         1, "\\xc2\\x9b\u2026", true},
        {"abc", 0, "\u2026", true},
        {"", 0, "", false},
    };
    for (const CutCase& c : cases) {
        std::string out = "<";
        EXPECT_EQ(append_terminal_safe(out, c.text, c.most), c.cut) << c.text;
        EXPECT_EQ(out, "<" + c.shown) << c.text;
    }
}

} // namespace
