/*
 * Tests the Windows-1252 conversion helpers: byte-to-code-point mapping, round trips through
 * UTF-8, replacement of unmappable or malformed input with '?', and path conversion. Each test
 * calls the helpers directly, with no shared state.
 */
#include "support/text_encoding.h"

#include <gtest/gtest.h>

namespace {

using namespace rova::support;

TEST(TextEncoding, EveryByteRoundTripsThroughUtf8) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    // All 256 bytes, including those Windows-1252 leaves undefined, must come back unchanged.
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(bytes)), bytes);
}

TEST(TextEncoding, BytesMapToWindows1252Characters) {
    struct Case {
        unsigned char byte;
        char32_t codePoint;
    };
    // Undefined bytes such as 0x81 and 0x9D are expected to map to the same-valued code point,
    // which keeps the round trip lossless.
    for (const Case c : {Case{0x41, U'A'},
                         {0x80, U'\u20AC'},
                         {0x81, 0x81},
                         {0x8D, 0x8D},
                         {0x8F, 0x8F},
                         {0x90, 0x90},
                         {0x92, U'\u2019'},
                         {0x9D, 0x9D},
                         {0x9F, U'\u0178'},
                         {0xA0, 0xA0},
                         {0xE9, U'\u00E9'},
                         {0xFF, U'\u00FF'}})
        EXPECT_EQ(cp1252ToCodePoint(c.byte), c.codePoint) << int(c.byte);
    EXPECT_EQ(cp1252ToUtf8("\x80 caf\xE9"), "\u20AC caf\u00E9");
}

TEST(TextEncoding, CharactersWithoutAByteBecomeQuestionMarks) {
    // U+0080 becomes '?' because byte 0x80 already encodes the euro sign; the literal is split so
    // "\x80" does not absorb the '5' as a hex digit.
    EXPECT_EQ(utf8ToCp1252("\u20AC5 \u65E5\u672C \U0001F600 \u0080"), "\x80"
                                                                      "5 ?? ? ?");
}

TEST(TextEncoding, MalformedUtf8GivesOneQuestionMarkPerByte) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    // Truncated, overlong, surrogate and above-U+10FFFF sequences each give one '?' per byte,
    // while a valid pair still decodes.
    for (const Case& c : {Case{"\xC3", "?"},
                          {"a\xE2\x82", "a??"},
                          {"\xC0\xAF", "??"},
                          {"\xED\xA0\x80", "???"},
                          {"\xF4\x90\x80\x80", "????"},
                          {"\xFF"
                           "b",
                           "?b"},
                          {"\xC3\xA9", "\xE9"}})
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.expected) << c.utf8;
}

TEST(TextEncoding, PathsConvertBothWays) {
    const std::filesystem::path path(u8"/home/zo\u00EB/Documents/Tallyrate/");
    EXPECT_EQ(pathToCp1252(path), "/home/zo\xEB/Documents/Tallyrate/");
    EXPECT_EQ(cp1252ToPath("/home/zo\xEB/Documents/Tallyrate/"), path);
}

} // namespace
