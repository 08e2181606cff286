// Per field of a table, the records holding each value (compared without regard to case), built on
// the first search in the field and kept up to date as values change after that.
#pragma once

#include "record_order.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rova::store {

class ValueIndex {
public:
    explicit ValueIndex(std::size_t fieldCount = 0) : fields_(fieldCount) {}

    // The ids of the records whose field holds value, in no particular order; nullptr for none.
    // The field's index is built from the records on the first call.
    const std::vector<std::uint32_t>* find(std::size_t field, std::string_view value,
                                           const std::vector<StoredRecord>& records);
    // A record's value entered or left the field: fields without an index yet ignore it.
    void add(std::size_t field, std::string_view value, std::uint32_t id);
    void remove(std::size_t field, std::string_view value, std::uint32_t id);

private:
    using Ids = std::unordered_map<std::string, std::vector<std::uint32_t>>; // lower-case value -> ids
    std::vector<std::unique_ptr<Ids>> fields_;
};

} // namespace rova::store
