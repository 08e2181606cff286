// The text of an INI file with the semantics of the Windows profile functions: "[Section]" lines, each
// followed by "Key=Value" lines; section and key names match without regard to case; blanks around
// names and values do not count, and one pair of quotes around a value is dropped on reading; the
// first section of a name and the first key of a name in it are the ones read and written. Every
// other line (comments, blank lines, lines without "=", text before the first section) is kept as it
// is when the document is written back. The text is single-byte, written with CR LF line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rova::support {

class IniDocument {
public:
    // Lines end at LF; a CR before it is dropped. Any bytes are accepted.
    static IniDocument parse(std::string_view text);

    // The value of section/key as the profile reader returns it (not yet cut to the reader's buffer).
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // The keys of a section, in file order; none when the section is missing.
    std::vector<std::string> keys(std::string_view section) const;

    // Sets section/key, adding the key at the end of its section, or the section at the end of the
    // document. A value that would not read back as written (blanks at either end, or quotes around
    // it) is written between quotes. Returns false, changing nothing, for a name that cannot be
    // written (empty, with blanks at either end, a line break, a NUL, "=" in a key, "]" in a section,
    // a key starting with "[" or ";") or a value with a line break or a NUL.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // The document's text, every line ended by CR LF.
    std::string text() const;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::optional<std::size_t> findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t sectionLine) const;

    std::vector<std::string> lines_;
};

} // namespace rova::support
