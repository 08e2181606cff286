/*
 * Converts between Windows-1252 byte strings and QString one character at a time through the
 * support table. The exact variant reruns the lossy conversion and rejects any "?" that the text
 * did not contain. Paths go through UTF-8 in both directions.
 */
#include "platform/qt_text.h"

#include "support/text_encoding.h"

namespace rova::platform {

// One QChar per byte, so the result has as many characters as the input has bytes.
QString toQString(std::string_view cp1252) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    for (const char c : cp1252)
        out.append(QChar(static_cast<char16_t>(support::cp1252ToCodePoint(static_cast<unsigned char>(c)))));
    return out;
}

// The output gets one byte per code point, not per UTF-16 unit: "a" followed by a surrogate pair
// gives "a?".
std::string fromQString(QStringView text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += '?'; // outside the Basic Multilingual Plane: never a Windows-1252 character
            ++i;
            continue;
        }
        const auto byte = support::codePointToCp1252(c.unicode());
        // A lone surrogate counts as unmappable even if the table has a byte for its value.
        out += byte && !c.isSurrogate() ? static_cast<char>(*byte) : '?';
    }
    return out;
}

std::optional<std::string> fromQStringExact(QStringView text) {
    std::string out = fromQString(text);
    // i walks UTF-16 units and o walks output bytes; a surrogate pair moves i twice but o once,
    // which keeps the two in step with fromQString. For example, "a?b" passes, while "a" followed
    // by a Greek omega gives "a?" and returns nothing.
    for (qsizetype i = 0, o = 0; i < text.size(); ++i, ++o) {
        // A "?" stands for itself only where the text had one.
        if (out[static_cast<std::size_t>(o)] == '?' && text[i] != u'?')
            return std::nullopt;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

// Goes through UTF-8 so that the result does not depend on the narrow encoding of the system.
QString pathToQString(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::filesystem::path qStringToPath(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace rova::platform
