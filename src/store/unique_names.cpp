/*
 * Makes record names unique by numbering them and keeps a table's keys in memory for repeated use.
 * numberedName builds each candidate. UniqueNameIndex loads the lower-cased keys once and answers
 * firstFreeName's checks from that set. It also remembers, per name, the number last given, so a
 * later request starts there.
 */
#include "unique_names.h"

#include "case_fold.h"

namespace rova::store {

namespace {

// How much of a name is kept in front of its " #n" suffix.
constexpr std::size_t kNumberedBaseLength = 56;

} // namespace

std::string numberedName(std::string_view name, std::size_t n, std::size_t width) {
    const std::string suffix = " #" + std::to_string(n);
    // The name is cut to 56 bytes first, then further for width. For example, width 10 with suffix
    // " #12" leaves 6 bytes of the name.
    std::string_view kept = name.substr(0, kNumberedBaseLength);
    if (width != std::string::npos && kept.size() + suffix.size() > width)
        kept = kept.substr(0, width > suffix.size() ? width - suffix.size() : 0);
    std::string out;
    out.reserve(kept.size() + suffix.size());
    out += kept;
    out += suffix;
    return out;
}

UniqueNameIndex::UniqueNameIndex(CdbTable& table) : width_(std::string::npos) {
    if (const auto nameField = table.fieldIndex("Name"))
        width_ = table.fields()[*nameField].maxLength;
    const auto key = table.fieldIndex("Key");
    table.moveFirst();
    if (key) {
        keys_.reserve(table.recordCount() * 2);
        for (; !table.eof(); table.moveNext())
            keys_.insert(lowerCase(table.text(*key)));
    }
    table.moveFirst();
}

std::string UniqueNameIndex::uniqueName(std::string_view name) {
    const std::string remembered(name);
    // The search starts at the number last given for this name, or at 2. The numbers below it gave
    // keys in use, and since keys are only added, they still do.
    const auto hint = firstNumber_.find(remembered);
    std::size_t used = 0;
    std::string out = firstFreeName(
        name, width_, [this](const std::string& key) { return contains(key); },
        hint == firstNumber_.end() ? 2 : hint->second, &used);
    // Only a numbered result is remembered; a name used as it stands records nothing.
    if (used != 0)
        firstNumber_[remembered] = used;
    return out;
}

void UniqueNameIndex::add(std::string_view key) {
    keys_.insert(lowerCase(key));
}

bool UniqueNameIndex::contains(std::string_view key) const {
    // makeKey gives lower case already; a key from elsewhere is folded the way the table folds it.
    return keys_.find(lowerCase(key)) != keys_.end();
}

} // namespace rova::store
