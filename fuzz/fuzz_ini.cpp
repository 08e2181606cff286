// Fuzzes the INI reader and its write-back: any bytes parse, write back stably, read the same after
// the write-back, and a value set reads back exactly while every other value stays as it was. Also
// checks that Windows-1252 text survives the trip through UTF-8.
#include "support/ini_document.h"
#include "support/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using rova::support::IniDocument;

struct Probe {
    std::string section;
    std::string key;
};

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_ini: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    check(rova::support::utf8ToCp1252(rova::support::cp1252ToUtf8(text)) == text, "Windows-1252 round trip");

    const IniDocument doc = IniDocument::parse(text);
    const std::string once = doc.text();
    const IniDocument reparsed = IniDocument::parse(once);
    check(reparsed.text() == once, "write-back is not stable");

    // The program's own keys, and a section and key taken from the input itself.
    std::array<Probe, 6> probes = {Probe{"Main", "BackupPath"},
                                   {"main", "EXPORTFIELDS"},
                                   {"Form", "Left"},
                                   {"Form", "Height"},
                                   {"", ""},
                                   {"", ""}};
    const std::size_t eq = text.find('=');
    if (eq != std::string_view::npos) {
        const std::size_t open = text.rfind('[', eq);
        const std::size_t close = open == std::string_view::npos ? open : text.find(']', open);
        if (close != std::string_view::npos && close < eq)
            probes[4].section = std::string(text.substr(open + 1, close - open - 1));
        const std::size_t lineStart = text.rfind('\n', eq);
        probes[4].key =
            std::string(text.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1,
                                    eq - (lineStart == std::string_view::npos ? 0 : lineStart + 1)));
    }
    probes[5] = {std::string(text.substr(0, 12)),
                 std::string(text.substr(std::min<std::size_t>(12, size), 12))};
    for (const Probe& p : probes)
        check(doc.get(p.section, p.key) == reparsed.get(p.section, p.key), "a value changed on write-back");

    // Write a value taken from the input back into the document, under each probe.
    const std::string value(text.substr(size / 2, 300));
    const bool storable = value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
    for (const Probe& target : probes) {
        IniDocument written = reparsed;
        if (!written.set(target.section, target.key, value)) {
            check(written.text() == once, "a refused write changed the document");
            check(!storable || target.section != "Main" || target.key != "BackupPath",
                  "a storable value was refused");
            continue;
        }
        const IniDocument back = IniDocument::parse(written.text());
        check(back.get(target.section, target.key) == value, "the value set does not read back");
        for (const Probe& other : probes) {
            const bool same =
                rova::support::IniDocument::parse("[" + target.section + "]\n" + target.key + "=x")
                    .get(other.section, other.key)
                    .has_value();
            if (!same)
                check(back.get(other.section, other.key) == reparsed.get(other.section, other.key),
                      "setting one value changed another");
        }
    }
    return 0;
}
