/*
 * Folds Windows-1252 text to lower case through a 256-entry table built at compile time, in which
 * every byte without a lower-case form maps to itself. The comparison walks the shared start of
 * both texts, folds only the bytes that differ, and puts a text that begins the other one first.
 */
#include "case_fold.h"

#include <array>

namespace rova::store {

namespace {

constexpr std::array<unsigned char, 256> makeLowerTable() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    // ASCII capitals map 0x20 up: 'A' (0x41) becomes 'a' (0x61).
    for (int c = 'A'; c <= 'Z'; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 0x20);
    // À to Þ, except the multiplication sign ×.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 0x20);
    // These capitals lie apart from their lower-case forms in the code page, so each is set on its
    // own.
    t[0x8A] = 0x9A; // Š
    t[0x8C] = 0x9C; // Œ
    t[0x8E] = 0x9E; // Ž
    t[0x9F] = 0xFF; // Ÿ
    return t;
}

constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

} // namespace

unsigned char lowerByte(unsigned char c) {
    return kLower[c];
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
    return out;
}

void appendLowerCase(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        out[at + i] = static_cast<char>(kLower[static_cast<unsigned char>(text[i])]);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue; // most texts compared share a beginning
        const int x = kLower[static_cast<unsigned char>(a[i])];
        const int y = kLower[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x - y;
    }
    if (a.size() == b.size())
        return 0;
    // With an equal start the shorter text sorts first: "abc" comes before "ABCD".
    return a.size() < b.size() ? -1 : 1;
}

} // namespace rova::store
