#include <gtest/gtest.h>

#include <vector>

#include "backends/keyboard/key_script.h"

namespace tutor {
namespace {

using Codes = std::vector<std::uint8_t>;

TEST(KeyScript, CharactersAndNamedKeys) {
    struct Case {
        const char* script;
        Codes codes;
        // clang-format off
    } const cases[] = {
        {"1x=4<Enter>", {'1', 'x', '=', '4', 13}},
        {"ab\ncd\r\nef", {'a', 'b', 'c', 'd', 'e', 'f'}},
        {"<Esc><Backspace><Tab><Space><lt>", {27, 8, 9, 32, '<'}},
        {"<F1><F10><Up><Down><Left><Right>", {0, 59, 0, 68, 0, 72, 0, 80, 0, 75, 0, 77}},
        {"<Home><End><PgUp><PgDn><Ins><Del>", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
        {"<0><255><239>", {0, 255, 239}},
        {"\xD7\x90\xD7\xAA \xE2\x88\xA9", {0x80, 0x9A, ' ', 0xEF}},  // alef, tav, the sign 0xEF
        // π is the course's pi sign, as ∩ (the code page's name of 0xEF) is; its own pi is <227>.
        {"2\xCF\x80r \xE2\x88\xA9<227>", {'2', 0xEF, 'r', ' ', 0xEF, 0xE3}},
        {"a>b", {'a', '>', 'b'}},
        {"", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const KeyScript s = ParseKeyScript(c.script);
        ASSERT_TRUE(s.ok) << s.error.message;
        EXPECT_EQ(s.codes, c.codes);
    }
}

TEST(KeyScript, ErrorsSayWhere) {
    struct Case {
        const char* script;
        int line, column;
        const char* says;
        // clang-format off
    } const cases[] = {
        {"ab\ncd<Foo>", 2, 3, "<Foo>"},
        {"<256>", 1, 1, "255"},
        {"12\n\xE2\x82\xAC", 2, 1, "U+20AC"},   // the euro sign is not in code page 862
        {"\xD7\x90" "a<Enter", 1, 3, "<lt>"},   // columns count characters, not bytes
        {"<enter>", 1, 1, "<enter>"},
        {"a\xFF", 1, 2, "UTF-8"},
        {"a\xEF\xBF\xBD", 1, 2, "U+FFFD"},  // the replacement character itself is well-formed
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const KeyScript s = ParseKeyScript(c.script);
        ASSERT_FALSE(s.ok);
        EXPECT_EQ(s.error.line, c.line);
        EXPECT_EQ(s.error.column, c.column);
        EXPECT_NE(s.error.message.find(c.says), std::string::npos) << s.error.message;
        EXPECT_TRUE(s.codes.empty());
    }
}

TEST(KeyScript, EachCodeIsWrittenAsARecordWritesIt) {
    struct Case {
        int code;
        const char* text;
        // clang-format off
    } const cases[] = {
        {13, "<Enter>"}, {27, "<Esc>"}, {8, "<Backspace>"}, {9, "<Tab>"}, {32, "<Space>"}, {'<', "<lt>"},
        {'a', "a"},      {'>', ">"},    {'~', "~"},         {0, "<0>"},   {10, "<10>"},   {31, "<31>"},
        {127, "<127>"},  {0x80, "\xD7\x90"}, {0x9A, "\xD7\xAA"}, {0xF8, "\xC2\xB0"},
        {0xEF, "\xCF\x80"}, {0xE3, "<227>"},  // the pi sign as π; the code page's own pi has no character then
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(KeyScriptText(c.code), c.text) << c.code;
}

TEST(KeyScript, EveryCodeWrittenBackParsesToItself) {
    std::string written;
    Codes all;
    for (int code = 0; code <= 255; ++code) {
        written += KeyScriptText(code);
        all.push_back(static_cast<std::uint8_t>(code));
    }
    const KeyScript again = ParseKeyScript(written);
    ASSERT_TRUE(again.ok) << again.error.message;
    EXPECT_EQ(again.codes, all);
}

}  // namespace
}  // namespace tutor
