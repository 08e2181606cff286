// The order a table's records are listed in: the record ids sorted by one or more fields, kept between
// rebuilds of the table's view. Records added, changed in a sort field or removed since the last sort
// are merged back in at the next look instead of sorting everything again, and an order that only adds
// fields to the previous one sorts just the runs the previous one left equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rova::store {

// A field without a number slot holds text only.
inline constexpr std::size_t kNoNumberSlot = static_cast<std::size_t>(-1);

// Asks the processor to bring the memory at p into its cache (a hint: nothing happens elsewhere).
inline void prefetchMemory(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// One record as a table holds it: the texts of its fields in one block, the numbers of the number
// fields (by slot), and whether it was removed (its id stays, as a gap). The block starts with the
// offset of each field's text and of the block's end (four bytes each), then the texts one after
// another: one allocation per record, however many fields it has.
class StoredRecord {
public:
    StoredRecord() = default;
    // A record of these texts, one per field.
    explicit StoredRecord(std::span<const std::string_view> texts);

    std::size_t fieldCount() const { return block_.empty() ? 0 : offset(0) / 4 - 1; }
    std::string_view cell(std::size_t field) const {
        const std::size_t begin = offset(field);
        return {block_.data() + begin, offset(field + 1) - begin};
    }
    void setCell(std::size_t field, std::string_view text);
    // Asks for the start of the block (the offsets and the first texts) to be brought into the cache.
    void prefetch() const {
        prefetchMemory(block_.data());
        prefetchMemory(block_.data() + 64);
        prefetchMemory(block_.data() + 128);
    }
    // Drops the texts and numbers (a removed record).
    void clear();

    std::vector<std::optional<float>> numbers;
    bool removed = false;

private:
    std::size_t offset(std::size_t i) const {
        std::uint32_t at;
        std::memcpy(&at, block_.data() + 4 * i, 4);
        return at;
    }
    void setOffset(std::size_t i, std::size_t at) {
        const auto value = static_cast<std::uint32_t>(at);
        std::memcpy(block_.data() + 4 * i, &value, 4);
    }

    std::string block_;
};

struct SortKey {
    std::size_t field = 0;
    bool descending = false;
    friend bool operator==(const SortKey&, const SortKey&) = default;
};

// The records an order is kept over, with the number slot of each field.
struct RecordSet {
    const std::vector<StoredRecord>& records;
    std::span<const std::size_t> numberSlot;
    std::size_t live = 0; // records not removed
};

// Negative, zero or positive as a comes before, with or after b by the keys: numbers by value (no
// number first), text without regard to case.
int compareRecords(const StoredRecord& a, const StoredRecord& b, std::span<const SortKey> keys,
                   std::span<const std::size_t> numberSlot);

class RecordOrder {
public:
    explicit RecordOrder(std::size_t fieldCount = 0) : sortField_(fieldCount, false) {}

    const std::vector<SortKey>& keys() const { return keys_; }
    // A new order; the sorted ids are kept when it is the same one or only refines it.
    void setKeys(std::vector<SortKey> keys, const RecordSet& set);
    // The ids of the records not removed, in the order, records that compare equal in id order.
    const std::vector<std::uint32_t>& sorted(const RecordSet& set);

    // The table appended the record with this id (ids are given in sequence).
    void recordAdded(std::uint32_t id);
    // A field of the record changed: when it is part of the order the record is placed again.
    void fieldChanged(std::uint32_t id, std::size_t field);
    void recordRemoved() { removedSinceSort_ = true; }

private:
    auto before(const RecordSet& set) const;
    void sortAll(const RecordSet& set);
    void refresh(const RecordSet& set);

    std::vector<SortKey> keys_;
    // Every record id in the order, kept between looks. Added records and records whose sort fields
    // changed wait in unsorted_ (marked in unsortedMark_) to be merged back in.
    std::vector<std::uint32_t> sorted_;
    std::vector<std::uint32_t> unsorted_;
    std::vector<std::uint8_t> unsortedMark_; // per record id
    std::vector<bool> sortField_;            // per field: part of the order
    bool sortedValid_ = false;
    bool removedSinceSort_ = false;
};

} // namespace rova::store
