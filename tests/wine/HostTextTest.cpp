// The host's conversion of paths and names to a narrow code page: what it
// gives in each kind of code page, UTF-8 (an ANSI code page that Windows can
// be set to) among them, and that a refused conversion is a failure, not an
// empty text.
#include <gtest/gtest.h>

#include <string>

#include "host/program/Win32Text.h"

namespace {

TEST(HostText, ConvertsExactlyOrFailsInEveryKindOfCodePage) {
    struct Case {
        const char* name;
        unsigned int codePage;
        std::wstring text;
        int converted;
        std::string narrow;  // when converted
    };
    // clang-format off
    const Case cases[] = {
        {"UTF-8, three scripts", 65001, L"a\\\u00E9\\\uD55C", 1, "a\\\xC3\xA9\\\xED\x95\x9C"},
        {"UTF-8, a lone surrogate", 65001, std::wstring(1, wchar_t(0xD800)), 0, ""},
        {"UTF-8, nothing", 65001, L"", 1, ""},
        {"1252, a Latin letter", 1252, L"\u00E9", 1, "\xE9"},
        {"1252, a Hangul syllable", 1252, L"\uD55C", 0, ""},
        {"1252, a best fit only", 1252, L"\u0100", 0, ""},
        {"932, Japanese", 932, L"\u65E5\u672C", 1, "\x93\xFA\x96\x7B"},
        {"932, a Hangul syllable", 932, L"\uD55C", 0, ""},
        {"a code page that does not exist", 12345, L"x", 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string narrow = "left over";
        EXPECT_EQ(TextInCodePage(c.codePage, c.text, &narrow), c.converted) << c.name;
        if (c.converted) {
            EXPECT_EQ(narrow, c.narrow) << c.name << ": the bytes";
        }
    }
}

}  // namespace
