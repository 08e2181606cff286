/*
 * Keeps an INI file as its raw lines and answers every query by scanning them again: parse splits
 * the text into lines, findSection and sectionEnd bound a section, and get, keys and set look
 * inside that range through the sectionName and keyLine classifiers. Lines are stored untrimmed,
 * so text() gives back untouched lines byte for byte; set only replaces or inserts whole lines.
 * Every scan passes lines through content, so a byte order mark on the first line never hides a
 * section there.
 */
#include "ini_document.h"

namespace rova::support {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case folding covers ASCII letters only, so "Main" matches "MAIN" while bytes above 0x7F must be
// equal.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// A line as the profile reader sees it: without a UTF-8 byte order mark on the first line, trimmed.
std::string_view content(std::string_view line, bool first) {
    if (first && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    return trim(line);
}

// The name of a "[Section]" line, if the line is one.
std::optional<std::string_view> sectionName(std::string_view line) {
    if (!line.starts_with('['))
        return std::nullopt;
    // The last "]" closes the name, so "[ Main ]x" gives "Main" and "[a]b]" gives "a]b".
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || close == 0)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// The key and value of a "Key=Value" line, if the line is one.
std::optional<KeyLine> keyLine(std::string_view line) {
    // A line that reads as a section header is never a key, even when it holds "=", as in "[x]=1";
    // lines starting with ";" are comments.
    if (line.empty() || line.front() == ';' || sectionName(line))
        return std::nullopt;
    // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trim(line.substr(0, equals)), trim(line.substr(equals + 1))};
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

std::string_view unquote(std::string_view value) {
    // Only one pair of the same quote character is removed: "\"a b\"" reads as "a b", while "'x\""
    // stays as it is.
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool hasLineBreakOrNul(std::string_view s) {
    // The explicit length of 3 keeps the NUL in the set; the literal alone would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool writableName(std::string_view name) {
    return !name.empty() && trim(name).size() == name.size() && !hasLineBreakOrNul(name);
}

std::string encodeValue(std::string_view value) {
    // Quotes are added exactly when reading back would change the value: " a" is written "\" a\"",
    // and "\"x\"" is written "\"\"x\"\"", which unquote turns back into "\"x\"".
    const bool quote = !value.empty() && (isBlank(value.front()) || isBlank(value.back()) ||
                                          (value.size() >= 2 && unquote(value).size() != value.size()));
    if (!quote)
        return std::string(value);
    return "\"" + std::string(value) + "\"";
}

} // namespace

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    // The loop stops on empty text, so "a\nb\n" gives two lines, not three, and empty input gives
    // none.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        doc.lines_.emplace_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return doc;
}

std::optional<std::size_t> IniDocument::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(content(lines_[i], i == 0));
        if (name && sameName(*name, section))
            return i;
    }
    return std::nullopt;
}

// Returns the index of the next section header, or lines_.size(); every line in between belongs to
// the section.
std::size_t IniDocument::sectionEnd(std::size_t sectionLine) const {
    std::size_t i = sectionLine + 1;
    while (i < lines_.size() && !sectionName(content(lines_[i], false)))
        ++i;
    return i;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
    const auto start = findSection(section);
    if (!start)
        return std::nullopt;
    const std::size_t end = sectionEnd(*start);
    // The first matching key in the first matching section wins; later duplicates are never read.
    for (std::size_t i = *start + 1; i < end; ++i) {
        const auto entry = keyLine(content(lines_[i], false));
        if (entry && sameName(entry->key, key))
            return std::string(unquote(entry->value));
    }
    return std::nullopt;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> out;
    const auto start = findSection(section);
    if (!start)
        return out;
    const std::size_t end = sectionEnd(*start);
    for (std::size_t i = *start + 1; i < end; ++i)
        if (const auto entry = keyLine(content(lines_[i], false)))
            out.emplace_back(entry->key);
    return out;
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    // All checks come before any change, which is what lets a false return leave the document as
    // it was; key.front() is reached only after writableName has rejected an empty key.
    if (!writableName(section) || section.find(']') != std::string_view::npos || !writableName(key) ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
        hasLineBreakOrNul(value))
        return false;
    const std::string encoded = encodeValue(value);

    const auto start = findSection(section);
    if (!start) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::string(key) + "=" + encoded);
        return true;
    }
    const std::size_t end = sectionEnd(*start);
    std::size_t insertAt = *start + 1;
    for (std::size_t i = *start + 1; i < end; ++i) {
        const std::string_view line = content(lines_[i], false);
        const auto entry = keyLine(line);
        if (entry && sameName(entry->key, key)) {
            // The rewritten line drops any blanks the old one had around "=".
            lines_[i] = std::string(entry->key) + "=" + encoded; // keeps the key's spelling
            return true;
        }
        // insertAt follows the last non-blank line of the section, so the blank lines before the
        // next section stay after the new key: with a header at 0, a key at 1, a blank line at 2
        // and the next header at 3, the key goes in at 2.
        if (!line.empty())
            insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::string(key) + "=" + encoded);
    return true;
}

std::string IniDocument::text() const {
    std::size_t size = 0;
    for (const auto& line : lines_)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

} // namespace rova::support
