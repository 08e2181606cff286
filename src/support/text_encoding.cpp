/*
 * Converts between single-byte Windows-1252 text and UTF-8, and between that text and filesystem
 * paths. Bytes 0x80 to 0x9F go through kHighControls and every other byte maps to the code point
 * of the same number; the reverse conversion searches the table. UTF-8 input is decoded strictly,
 * and each malformed byte or character with no Windows-1252 byte becomes "?", with the count of
 * replacements available to callers. On Windows paths go through this conversion; elsewhere path
 * text passes through as bytes.
 */
#include "text_encoding.h"

#include <array>

namespace rova::support {

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, which covers every value cp1252ToCodePoint returns; 0xE9, for
// example, becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at text[i]; returns its length, or 0 when malformed.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checking the length first makes a sequence cut off at the end of the text malformed instead
    // of read past its end.
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), code points beyond 0x10FFFF and
    // surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

char32_t cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> codePointToCp1252(char32_t codePoint) {
    // Code points 0x80 to 0x9F are not passed straight through; they reach a byte only through the
    // table search.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (const char c : cp1252)
        appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// The conversion; the number of characters (or malformed bytes) that had no byte and became "?".
std::size_t convertUtf8(std::string_view utf8, std::string& out) {
    std::size_t replaced = 0;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(utf8, i, cp);
        // A malformed sequence skips a single byte, so the next byte is tried again as a possible
        // lead.
        if (length == 0) {
            out += '?';
            ++replaced;
            ++i;
            continue;
        }
        const auto byte = codePointToCp1252(cp);
        out += byte ? static_cast<char>(*byte) : '?';
        replaced += byte ? 0 : 1;
        i += length;
    }
    return replaced;
}

} // namespace

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    (void)convertUtf8(utf8, out);
    return out;
}

std::string utf8ToCp1252(std::string_view utf8, std::size_t& replaced) {
    std::string out;
    replaced = convertUtf8(utf8, out);
    return out;
}

std::optional<std::string> utf8ToCp1252Exact(std::string_view utf8) {
    std::string out;
    if (convertUtf8(utf8, out) != 0)
        return std::nullopt;
    return out;
}

std::string pathToText(const std::filesystem::path& path) {
#ifdef _WIN32
    return pathToCp1252(path);
#else
    return path.string();
#endif
}

std::filesystem::path textToPath(std::string_view text) {
#ifdef _WIN32
    return cp1252ToPath(text);
#else
    return std::filesystem::path(std::string(text));
#endif
}

std::string pathToCp1252(const std::filesystem::path& path) {
    // u8string gives the path as UTF-8 bytes, which utf8ToCp1252 then converts.
    const std::u8string text = path.u8string();
    return utf8ToCp1252(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

std::filesystem::path cp1252ToPath(std::string_view cp1252) {
    const std::string text = cp1252ToUtf8(cp1252);
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace rova::support
