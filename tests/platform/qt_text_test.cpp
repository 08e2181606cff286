// Windows-1252 text and paths across the QString boundary.
#include "platform/qt_text.h"
#include "support/text_encoding.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using rova::platform::fromQString;
using rova::platform::pathToQString;
using rova::platform::qStringToPath;
using rova::platform::toQString;

// All 256 byte values map to one UTF-16 unit each and come back unchanged. The mapping must also
// agree with both cp1252ToUtf8 and the per-byte cp1252ToCodePoint.
TEST(QtText, EveryByteRoundTripsThroughQStringAsWindows1252) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    const QString text = toQString(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(fromQString(text), bytes);
    EXPECT_EQ(text, QString::fromStdString(rova::support::cp1252ToUtf8(bytes))) << "both conversions agree";
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text.at(b).unicode(), rova::support::cp1252ToCodePoint(static_cast<unsigned char>(b))) << b;
}

// Each character with no Windows-1252 byte becomes one '?'. A character outside the BMP is two
// UTF-16 units but still gives a single '?', and each lone surrogate gives its own '?'.
TEST(QtText, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(fromQString(QString::fromUtf8("\u00E9\u65E5\U0001F600")), "\xE9??");
    QString loneSurrogates;
    loneSurrogates.append(QChar(0xD800)).append(QLatin1Char('x')).append(QChar(0xDC00));
    EXPECT_EQ(fromQString(loneSurrogates), "?x?");
}

// Paths do not go through Windows-1252: a UTF-8 path round-trips unchanged, and its QString equals
// the UTF-8 decoding of the same text.
TEST(QtText, PathsKeepTheirOwnEncoding) {
    const std::filesystem::path path(u8"/home/zo\u00EB/Documents/Tallyrate/");
    EXPECT_EQ(qStringToPath(pathToQString(path)), path);
    EXPECT_EQ(pathToQString(path), QString::fromUtf8("/home/zo\u00EB/Documents/Tallyrate/"));
}

} // namespace
