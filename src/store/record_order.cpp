/*
 * Keeps a table's record ids in a sort order and repairs that order without sorting everything
 * again. StoredRecord packs a record's field texts behind a header of four-byte offsets.
 * compareRecords walks the sort keys, comparing numbers by slot and text without regard to case.
 * RecordOrder sorts every live record once in sortAll. After that, recordAdded and fieldChanged
 * queue ids in unsorted_. When sorted or setKeys runs refresh, those ids and any removed records
 * are erased from sorted_, and the sorted queue is merged back in. Ties break by id, so the order
 * is total and repeatable.
 */
#include "record_order.h"

#include "case_fold.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace rova::store {

StoredRecord::StoredRecord(std::span<const std::string_view> texts) {
    // The header holds one offset per field plus one for the block's end. For example, texts "ab"
    // and "" give 4 * 3 = 12 header bytes plus 2 text bytes, a 14-byte block.
    std::size_t size = 4 * (texts.size() + 1);
    for (const std::string_view text : texts)
        size += text.size();
    block_.resize(size);
    std::size_t at = 4 * (texts.size() + 1);
    for (std::size_t f = 0; f < texts.size(); ++f) {
        // Field f spans offset(f) up to offset(f + 1). In the example above the offsets come out
        // as 12, 14 and 14, so the second field is empty.
        setOffset(f, at);
        // An empty view's data pointer may be null, so the copy is skipped for empty texts.
        if (!texts[f].empty())
            std::memcpy(block_.data() + at, texts[f].data(), texts[f].size());
        at += texts[f].size();
    }
    setOffset(texts.size(), at);
}

void StoredRecord::setCell(std::size_t field, std::string_view text) {
    const std::size_t begin = offset(field);
    const std::size_t end = offset(field + 1);
    const std::size_t count = fieldCount();
    // The texts after this field move by the size difference, so every later offset, up to the end
    // offset at index count, is moved by shift. For example, replacing a 5-byte cell with 2 bytes
    // gives shift -3.
    block_.replace(begin, end - begin, text);
    const std::ptrdiff_t shift =
        static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(end - begin);
    if (shift != 0)
        for (std::size_t i = field + 1; i <= count; ++i)
            setOffset(i, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset(i)) + shift));
}

void StoredRecord::clear() {
    // Assigning a fresh string also drops the block's allocation, and fieldCount then reads 0.
    block_ = std::string();
    numbers = {};
}

// The first key that gives a non-zero result decides, and a descending key flips its sign. A field
// with a number slot compares the stored numbers; any other field compares its cells without
// regard to case.
int compareRecords(const StoredRecord& a, const StoredRecord& b, std::span<const SortKey> keys,
                   std::span<const std::size_t> numberSlot) {
    for (const SortKey& k : keys) {
        int c = 0;
        const std::size_t slot = numberSlot[k.field];
        if (slot != kNoNumberSlot) {
            const auto& x = a.numbers[slot];
            const auto& y = b.numbers[slot];
            // Two missing numbers are equal, and a missing number comes before a present one. For
            // example, none against 3.5 gives -1, while 2 against 1 gives 1.
            c = x == y ? 0 : (!x || (y && *x < *y)) ? -1 : 1;
        } else {
            c = compareNoCase(a.cell(k.field), b.cell(k.field));
        }
        if (c != 0)
            return k.descending ? -c : c;
    }
    return 0;
}

// Ordering for std::sort and std::merge: records compare by the keys first, then by ascending id,
// so no two distinct ids tie and equal records stay in id order.
auto RecordOrder::before(const RecordSet& set) const {
    return [this, &set](std::uint32_t a, std::uint32_t b) {
        const int c = compareRecords(set.records[a], set.records[b], keys_, set.numberSlot);
        return c < 0 || (c == 0 && a < b);
    };
}

void RecordOrder::setKeys(std::vector<SortKey> keys, const RecordSet& set) {
    // extends holds when the old keys are a prefix of the new ones, as with [Key] becoming [Key,
    // Name DESC].
    const bool extends = keys.size() >= keys_.size() && std::equal(keys_.begin(), keys_.end(), keys.begin());
    if (extends && keys.size() == keys_.size())
        return; // the same order: the sorted records stay valid
    // Refining needs an up-to-date order under the old keys, so pending ids are merged in first
    // and the runs found below are exact.
    const bool refine = extends && !keys_.empty() && sortedValid_;
    if (refine)
        refresh(set); // in the old order, which the new one only refines
    const std::size_t oldKeys = keys_.size();
    keys_ = std::move(keys);
    // Rebuilt so that fieldChanged queues only records whose changed field is part of the new
    // order.
    std::fill(sortField_.begin(), sortField_.end(), false);
    for (const SortKey& k : keys_)
        sortField_[k.field] = true;
    if (!refine) {
        // Any other change drops the order, and the next sorted call rebuilds it through sortAll.
        sortedValid_ = false;
        return;
    }
    // Records equal in the old order form runs; only each run needs sorting by the new keys.
    const std::span<const SortKey> old(keys_.data(), oldKeys);
    // Runs are found with only the first oldKeys keys. For example, first keys a, a, b form the
    // run [0, 2) and a single record, and only that run is sorted by the full new keys and id.
    for (std::size_t begin = 0; begin < sorted_.size();) {
        std::size_t end = begin + 1;
        while (end < sorted_.size() && compareRecords(set.records[sorted_[begin]], set.records[sorted_[end]],
                                                      old, set.numberSlot) == 0)
            ++end;
        if (end - begin > 1)
            std::sort(sorted_.begin() + static_cast<std::ptrdiff_t>(begin),
                      sorted_.begin() + static_cast<std::ptrdiff_t>(end), before(set));
        begin = end;
    }
}

const std::vector<std::uint32_t>& RecordOrder::sorted(const RecordSet& set) {
    refresh(set);
    return sorted_;
}

void RecordOrder::recordAdded(std::uint32_t id) {
    // The marks grow to cover every id, so refresh and fieldChanged can index them by id.
    unsortedMark_.resize(std::size_t(id) + 1, 0);
    // With no valid order there is nothing to merge into, and the next full sort picks the record
    // up anyway.
    if (sortedValid_) {
        unsortedMark_[id] = 1; // merged into the order at the next look
        unsorted_.push_back(id);
    }
}

void RecordOrder::fieldChanged(std::uint32_t id, std::size_t field) {
    // An id already queued is not queued again, and a change to a field outside the order leaves
    // the position as it is.
    if (!sortedValid_ || !sortField_[field] || unsortedMark_[id])
        return;
    unsortedMark_[id] = 1;
    unsorted_.push_back(id);
}

void RecordOrder::sortAll(const RecordSet& set) {
    const std::vector<StoredRecord>& records = set.records;
    const SortKey first = keys_.front();
    // A number first key takes the plain path: every live id sorted with the full comparator.
    if (set.numberSlot[first.field] != kNoNumberSlot) {
        for (std::uint32_t id = 0; id < records.size(); ++id)
            if (!records[id].removed)
                sorted_.push_back(id);
        std::sort(sorted_.begin(), sorted_.end(), before(set));
        return;
    }
    // The first key of every record in lower case, side by side in one buffer: comparing these is a
    // plain byte comparison, and only records whose first keys are equal need the full test. The
    // first 16 bytes of each are also held as two numbers (most significant byte first, zeros after
    // the end), which decide most comparisons without reading the buffer.
    struct Entry {
        // Bytes 0-7 and 8-15 of the folded key, packed big-endian, so comparing head[0] and then
        // head[1] as integers matches comparing those 16 bytes. For example, "ab" gives head[0] =
        // 0x6162000000000000 and head[1] = 0.
        std::uint64_t head[2];
        // Where this record's folded key starts in the shared buffer.
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t id;
    };
    std::vector<Entry> entries;
    entries.reserve(set.live);
    std::string folded;
    for (std::uint32_t id = 0; id < records.size(); ++id) {
        if (records[id].removed)
            continue;
        const std::string_view text = records[id].cell(first.field);
        Entry e{
            {0, 0}, static_cast<std::uint32_t>(folded.size()), static_cast<std::uint32_t>(text.size()), id};
        appendLowerCase(folded, text);
        const std::string_view lower = std::string_view(folded).substr(e.offset);
        // Each of the 16 steps shifts one byte into head[i / 8], with zero for positions past the
        // key's end.
        for (std::size_t i = 0; i < 16; ++i)
            e.head[i / 8] =
                (e.head[i / 8] << 8) | (i < lower.size() ? static_cast<unsigned char>(lower[i]) : 0u);
        entries.push_back(e);
    }
    const auto isBefore = before(set);
    const std::string_view all = folded;
    // Folded keys compare by byte, and a descending first key reverses that. Ties, which include
    // keys that differ only in case, go to isBefore, which applies all keys and then the id.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        int c = 0;
        if (a.head[0] != b.head[0])
            c = a.head[0] < b.head[0] ? -1 : 1;
        else if (a.head[1] != b.head[1])
            c = a.head[1] < b.head[1] ? -1 : 1;
        else
            c = all.substr(a.offset, a.size).compare(all.substr(b.offset, b.size));
        if (c != 0)
            return first.descending ? c > 0 : c < 0;
        return isBefore(a.id, b.id);
    });
    for (const Entry& e : entries)
        sorted_.push_back(e.id);
}

// With no valid order, everything is sorted anew; otherwise only the pending changes are repaired.
// With nothing queued and nothing removed, it returns at once.
void RecordOrder::refresh(const RecordSet& set) {
    if (!sortedValid_) {
        sorted_.clear();
        sorted_.reserve(set.live);
        sortAll(set);
        unsorted_.clear();
        // Marks are reset to the current record count, since every live record is now in sorted_.
        unsortedMark_.assign(set.records.size(), 0);
        sortedValid_ = true;
        removedSinceSort_ = false;
        return;
    }
    if (unsorted_.empty() && !removedSinceSort_)
        return;
    removedSinceSort_ = false;
    // Records added or whose sort fields changed since the last sort are taken out and merged back in.
    const std::vector<StoredRecord>& records = set.records;
    // Queued ids are taken out so the merge does not list them twice, and removed ids go whether
    // queued or not.
    std::erase_if(sorted_, [&](std::uint32_t id) { return unsortedMark_[id] || records[id].removed; });
    // The same pass clears every mark and drops queued ids whose records were removed.
    std::erase_if(unsorted_, [&](std::uint32_t id) {
        unsortedMark_[id] = 0;
        return records[id].removed;
    });
    // The queue is sorted with the same comparator, so std::merge gets two sorted ranges. For
    // example, sorted_ 1, 4, 7 and queue 5, 2 become 2, 5, then merge to 1, 2, 4, 5, 7 when the
    // keys follow id order.
    std::sort(unsorted_.begin(), unsorted_.end(), before(set));
    std::vector<std::uint32_t> merged;
    merged.reserve(sorted_.size() + unsorted_.size());
    std::merge(sorted_.begin(), sorted_.end(), unsorted_.begin(), unsorted_.end(), std::back_inserter(merged),
               before(set));
    sorted_ = std::move(merged);
    unsorted_.clear();
}

} // namespace rova::store
