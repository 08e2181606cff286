#include "support/qt_text.h"
#include "support/text_encoding.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using namespace rova::support;

std::string allBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST(TextEncoding, EveryByteRoundTripsThroughUtf8AndQString) {
    const std::string bytes = allBytes();
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(bytes)), bytes);
    const QString text = toQString(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(fromQString(text), bytes);
    EXPECT_EQ(text, QString::fromStdString(cp1252ToUtf8(bytes))) << "both conversions agree";
}

TEST(TextEncoding, BytesMapToWindows1252Characters) {
    struct Case {
        unsigned char byte;
        char32_t codePoint;
    };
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
                         {0xFF, U'\u00FF'}}) {
        EXPECT_EQ(cp1252ToCodePoint(c.byte), c.codePoint) << int(c.byte);
        EXPECT_EQ(toQString(std::string(1, static_cast<char>(c.byte))).at(0).unicode(), c.codePoint);
    }
    EXPECT_EQ(cp1252ToUtf8("\x80 caf\xE9"), "\u20AC caf\u00E9");
}

TEST(TextEncoding, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("\u20AC5 \u65E5\u672C \U0001F600 \u0080"), "\x80"
                                                                      "5 ?? ? ?");
    EXPECT_EQ(fromQString(QString::fromUtf8("\u00E9\u65E5\U0001F600")), "\xE9??");
    QString loneSurrogates;
    loneSurrogates.append(QChar(0xD800)).append(QLatin1Char('x')).append(QChar(0xDC00));
    EXPECT_EQ(fromQString(loneSurrogates), "?x?");
}

TEST(TextEncoding, MalformedUtf8GivesOneQuestionMarkPerByte) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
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
    EXPECT_EQ(qStringToPath(pathToQString(path)), path);
    EXPECT_EQ(pathToQString(path), QString::fromUtf8("/home/zo\u00EB/Documents/Tallyrate/"));
}

} // namespace
