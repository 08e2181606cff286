/*
 * Maps each lower-cased value of a field to the ids of the records holding it. A field's map is
 * built on its first find, and after that only add and remove keep it current.
 */
#include "value_index.h"

#include "case_fold.h"

namespace rova::store {

const std::vector<std::uint32_t>* ValueIndex::find(std::size_t field, std::string_view value,
                                                   const std::vector<StoredRecord>& records) {
    // field must be below the count given to the constructor; the reference lets the map built
    // here stay in fields_.
    std::unique_ptr<Ids>& ids = fields_[field];
    if (!ids) {
        ids = std::make_unique<Ids>();
        // Ids are positions in records, and removed records are left out.
        for (std::uint32_t id = 0; id < records.size(); ++id)
            if (!records[id].removed)
                (*ids)[lowerCase(records[id].cell(field))].push_back(id);
    }
    const auto it = ids->find(lowerCase(value));
    return it == ids->end() ? nullptr : &it->second;
}

void ValueIndex::add(std::size_t field, std::string_view value, std::uint32_t id) {
    if (fields_[field])
        (*fields_[field])[lowerCase(value)].push_back(id);
}

void ValueIndex::remove(std::size_t field, std::string_view value, std::uint32_t id) {
    if (!fields_[field])
        return;
    Ids& ids = *fields_[field];
    const auto it = ids.find(lowerCase(value));
    if (it == ids.end())
        return;
    auto& list = it->second;
    // The record changed last is usually the one added last: look from the back.
    for (std::size_t k = list.size(); k-- > 0;)
        if (list[k] == id) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    // A value whose last id went is dropped, so find returns nullptr rather than an empty list.
    if (list.empty())
        ids.erase(it);
}

} // namespace rova::store
