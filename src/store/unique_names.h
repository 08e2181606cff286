// Unique record names. A name whose key is already used gets a number: the name's first characters
// followed by " #2", " #3" and so on, the first whose key is free. uniqueName (loan_table.h) asks the
// table about each candidate; UniqueNameIndex keeps the keys in a hash set for a run of additions (an
// import of thousands of lines) and gives the same names without searching the table again.
#pragma once

#include "cdb_table.h"
#include "loan_table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace rova::store {

// The name numbered n: the name's first 56 characters, shortened further where needed so that the
// result fits width, then " #" and n in decimal.
std::string numberedName(std::string_view name, std::size_t n, std::size_t width);

// The name itself when keyInUse(makeKey(name)) is false, otherwise the first numbered name, counting
// from firstNumber, whose key is not in use. numberUsed receives the number given (0 for none).
template <typename KeyInUse>
std::string firstFreeName(std::string_view name, std::size_t width, KeyInUse&& keyInUse,
                          std::size_t firstNumber, std::size_t* numberUsed);

// The keys of a table's visible records, kept while records are only added: a name made unique through
// the index is the name uniqueName would give for the table with those records added.
class UniqueNameIndex {
public:
    // The keys of the records visible through the table's current filter; the Name field's width limits
    // numbered names. The table is left on its first record.
    explicit UniqueNameIndex(CdbTable& table);

    // uniqueName of the name for the table as it was plus the keys added since.
    std::string uniqueName(std::string_view name);
    // A record with this key was added to the table.
    void add(std::string_view key);
    bool contains(std::string_view key) const;

private:
    std::unordered_set<std::string> keys_; // lower case, as the table compares keys
    // Per name: every number below this one gave a key in use. Keys are only added, so it stays true.
    std::unordered_map<std::string, std::size_t> firstNumber_;
    std::size_t width_;
};

template <typename KeyInUse>
std::string firstFreeName(std::string_view name, std::size_t width, KeyInUse&& keyInUse,
                          std::size_t firstNumber, std::size_t* numberUsed) {
    if (numberUsed)
        *numberUsed = 0;
    if (!keyInUse(makeKey(name)))
        return std::string(name);
    // Each number gives a key of its own, so counting ends once the used ones are passed.
    for (std::size_t n = firstNumber < 2 ? 2 : firstNumber;; ++n) {
        std::string candidate = numberedName(name, n, width);
        if (!keyInUse(makeKey(candidate))) {
            if (numberUsed)
                *numberUsed = n;
            return candidate;
        }
    }
}

} // namespace rova::store
