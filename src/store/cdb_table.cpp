#include "cdb_table.h"

#include "calc/format.h"
#include "case_fold.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <iterator>
#include <unordered_map>

namespace rova::store {

namespace {

constexpr std::uint32_t kNotInView = 0xFFFFFFFFu;
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

const std::string kEmpty;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A condition as the filter and the search read it: a field name, an operator and a quoted value.
struct ParsedCondition {
    std::string_view field;
    std::string op; // "=", "<>" or "like"
    std::string value;
};

std::optional<ParsedCondition> parseCondition(std::string_view text) {
    text = trim(text);
    std::size_t i = 0;
    while (i < text.size() && !isBlank(text[i]) && text[i] != '=' && text[i] != '<')
        ++i;
    ParsedCondition c;
    c.field = text.substr(0, i);
    if (c.field.empty())
        return std::nullopt;
    std::string_view rest = trim(text.substr(i));
    if (rest.starts_with("<>")) {
        c.op = "<>";
        rest.remove_prefix(2);
    } else if (rest.starts_with("=")) {
        c.op = "=";
        rest.remove_prefix(1);
    } else if (rest.size() > 4 && equalsNoCase(rest.substr(0, 4), "like") && isBlank(rest[4])) {
        c.op = "like";
        rest.remove_prefix(4);
    } else {
        return std::nullopt;
    }
    rest = trim(rest);
    if (rest.size() < 2 || rest.front() != '\'' || rest.back() != '\'')
        return std::nullopt;
    rest = rest.substr(1, rest.size() - 2);
    // A quote inside the value is written twice.
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (rest[k] == '\'') {
            if (k + 1 >= rest.size() || rest[k + 1] != '\'')
                return std::nullopt;
            ++k;
        }
        c.value.push_back(rest[k]);
    }
    return c;
}

} // namespace

std::optional<std::string> unstorableText(std::string_view text) {
    if (text.find("\",\"") != std::string_view::npos || text.ends_with("\","))
        return "cannot contain \",\" or end with \",: the data file could not give it back.";
    return std::nullopt;
}

std::optional<float> parseNumber(std::string_view text) {
    text = trim(text);
    if (text.empty())
        return std::nullopt;
    if (text.front() == '+')
        text.remove_prefix(1);
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (digits.empty() || !((digits.front() >= '0' && digits.front() <= '9') || digits.front() == '.'))
        return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return std::nullopt;
    return static_cast<float>(v);
}

struct CdbTable::FieldIndex {
    std::unordered_map<std::string, std::vector<std::uint32_t>> ids; // lower-case value -> record ids
};

struct CdbTable::Pending {
    struct Saved {
        std::size_t field;
        std::string text;
        std::optional<float> number;
    };
    bool active = false;
    bool added = false;
    std::uint32_t id = 0;
    std::vector<Saved> saved;
};

CdbTable::CdbTable(std::vector<FieldDef> declaredFields) : pending_(std::make_unique<Pending>()) {
    fields_.reserve(declaredFields.size() + 2);
    fields_.push_back({kRecIdField, FieldKind::Text, kRecIdLength});
    fields_.push_back({kStatusField, FieldKind::Text, kStatusLength});
    for (auto& f : declaredFields)
        fields_.push_back(std::move(f));
    for (const auto& f : fields_)
        numberSlot_.push_back(f.kind == FieldKind::Number ? numberCount_++ : kNoSlot);
    indexes_.resize(fields_.size());
    sortField_.assign(fields_.size(), false);
}

CdbTable::~CdbTable() = default;
CdbTable::CdbTable(CdbTable&&) noexcept = default;
CdbTable& CdbTable::operator=(CdbTable&&) noexcept = default;

std::optional<std::size_t> CdbTable::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (equalsNoCase(fields_[i].name, name))
            return i;
    return std::nullopt;
}

CdbTable::Record* CdbTable::current() {
    if (pos_ >= view_.size())
        return nullptr;
    Record& r = records_[view_[pos_]];
    return r.removed ? nullptr : &r;
}

const CdbTable::Record* CdbTable::current() const {
    if (pos_ >= view_.size())
        return nullptr;
    const Record& r = records_[view_[pos_]];
    return r.removed ? nullptr : &r;
}

void CdbTable::skipRemoved() {
    while (pos_ < view_.size() && records_[view_[pos_]].removed)
        ++pos_;
}

// ---- filter and sort ----

Status CdbTable::setFilter(std::string_view expression) {
    if (trim(expression).empty()) {
        clearFilter();
        return {};
    }
    const auto c = parseCondition(expression);
    if (!c)
        return Failed{"The filter \"" + std::string(expression) + "\" cannot be read."};
    const auto field = fieldIndex(c->field);
    if (!field)
        return Failed{"The filter names no field of this table: " + std::string(expression)};
    filter_ = Condition{*field, c->op == "<>", c->value};
    filterText_ = std::string(expression);
    rebuildView();
    return {};
}

void CdbTable::clearFilter() {
    filter_.reset();
    filterText_.clear();
    rebuildView();
}

Status CdbTable::setSort(std::string_view order) {
    std::vector<SortKey> keys;
    std::string_view rest = order;
    while (!trim(rest).empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view item = trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        SortKey key;
        std::size_t blank = 0;
        while (blank < item.size() && !isBlank(item[blank]))
            ++blank;
        const std::string_view name = item.substr(0, blank);
        const std::string_view direction = trim(item.substr(blank));
        if (equalsNoCase(direction, "DESC"))
            key.descending = true;
        else if (!direction.empty() && !equalsNoCase(direction, "ASC"))
            return Failed{"The sort order \"" + std::string(order) + "\" cannot be read."};
        const auto field = fieldIndex(name);
        if (!field)
            return Failed{"The sort order names no field of this table: " + std::string(order)};
        key.field = *field;
        keys.push_back(key);
    }
    changeSort(std::move(keys));
    sortText_ = std::string(order);
    rebuildView();
    return {};
}

auto CdbTable::sortedBefore() const {
    return [this](std::uint32_t a, std::uint32_t b) {
        const int c = compareRecords(records_[a], records_[b], sort_);
        return c < 0 || (c == 0 && a < b);
    };
}

void CdbTable::changeSort(std::vector<SortKey> keys) {
    auto sameKey = [](const SortKey& a, const SortKey& b) {
        return a.field == b.field && a.descending == b.descending;
    };
    const bool extends =
        keys.size() >= sort_.size() && std::equal(sort_.begin(), sort_.end(), keys.begin(), sameKey);
    if (extends && keys.size() == sort_.size())
        return; // the same order: the sorted records stay valid
    const bool refine = extends && !sort_.empty() && sortedValid_;
    if (refine)
        refreshSorted(); // in the old order, which the new one only refines
    const std::size_t oldKeys = sort_.size();
    sort_ = std::move(keys);
    sortField_.assign(fields_.size(), false);
    for (const SortKey& k : sort_)
        sortField_[k.field] = true;
    if (!refine) {
        sortedValid_ = false;
        return;
    }
    // Records equal in the old order form runs; only each run needs sorting by the new keys.
    const std::span<const SortKey> old(sort_.data(), oldKeys);
    for (std::size_t begin = 0; begin < sorted_.size();) {
        std::size_t end = begin + 1;
        while (end < sorted_.size() &&
               compareRecords(records_[sorted_[begin]], records_[sorted_[end]], old) == 0)
            ++end;
        if (end - begin > 1)
            std::sort(sorted_.begin() + static_cast<std::ptrdiff_t>(begin),
                      sorted_.begin() + static_cast<std::ptrdiff_t>(end), sortedBefore());
        begin = end;
    }
}

void CdbTable::sortAll() {
    const SortKey first = sort_.front();
    if (numberSlot_[first.field] != kNoSlot) {
        for (std::uint32_t id = 0; id < records_.size(); ++id)
            if (!records_[id].removed)
                sorted_.push_back(id);
        std::sort(sorted_.begin(), sorted_.end(), sortedBefore());
        return;
    }
    // The first key of every record in lower case, side by side in one buffer: comparing these is a
    // plain byte comparison, and only records whose first keys are equal need the full test.
    struct Entry {
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t id;
    };
    std::vector<Entry> entries;
    entries.reserve(live_);
    std::string folded;
    for (std::uint32_t id = 0; id < records_.size(); ++id) {
        if (records_[id].removed)
            continue;
        const std::string& text = records_[id].cells[first.field];
        entries.push_back(
            {static_cast<std::uint32_t>(folded.size()), static_cast<std::uint32_t>(text.size()), id});
        for (const char c : text)
            folded.push_back(static_cast<char>(lowerByte(static_cast<unsigned char>(c))));
    }
    const auto before = sortedBefore();
    const std::string_view all = folded;
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int c = all.substr(a.offset, a.size).compare(all.substr(b.offset, b.size));
        if (c != 0)
            return first.descending ? c > 0 : c < 0;
        return before(a.id, b.id);
    });
    for (const Entry& e : entries)
        sorted_.push_back(e.id);
}

void CdbTable::refreshSorted() {
    if (!sortedValid_) {
        sorted_.clear();
        sorted_.reserve(live_);
        sortAll();
        unsorted_.clear();
        unsortedMark_.assign(records_.size(), 0);
        sortedValid_ = true;
        removedSinceSort_ = false;
        return;
    }
    if (unsorted_.empty() && !removedSinceSort_)
        return;
    removedSinceSort_ = false;
    // Records added or whose sort fields changed since the last sort are taken out and merged back in.
    std::erase_if(sorted_, [this](std::uint32_t id) { return unsortedMark_[id] || records_[id].removed; });
    std::erase_if(unsorted_, [this](std::uint32_t id) {
        unsortedMark_[id] = 0;
        return records_[id].removed;
    });
    std::sort(unsorted_.begin(), unsorted_.end(), sortedBefore());
    std::vector<std::uint32_t> merged;
    merged.reserve(sorted_.size() + unsorted_.size());
    std::merge(sorted_.begin(), sorted_.end(), unsorted_.begin(), unsorted_.end(), std::back_inserter(merged),
               sortedBefore());
    sorted_ = std::move(merged);
    unsorted_.clear();
}

void CdbTable::sortFieldChanged(std::uint32_t id, std::size_t field) {
    if (!sortedValid_ || !sortField_[field] || unsortedMark_[id])
        return;
    unsortedMark_[id] = 1;
    unsorted_.push_back(id);
}

bool CdbTable::matches(const Record& r) const {
    if (!filter_)
        return true;
    const bool equal = equalsNoCase(r.cells[filter_->field], filter_->value);
    return filter_->negate ? !equal : equal;
}

int CdbTable::compareRecords(const Record& a, const Record& b, std::span<const SortKey> keys) const {
    for (const SortKey& k : keys) {
        int c = 0;
        const std::size_t slot = numberSlot_[k.field];
        if (slot != kNoSlot) {
            const auto& x = a.numbers[slot];
            const auto& y = b.numbers[slot];
            c = x == y ? 0 : (!x || (y && *x < *y)) ? -1 : 1;
        } else {
            c = compareNoCase(a.cells[k.field], b.cells[k.field]);
        }
        if (c != 0)
            return k.descending ? -c : c;
    }
    return 0;
}

void CdbTable::rebuildView() {
    endEdit();
    if (viewBuilt_ && builtChanges_ == changes_ && builtFilter_ == filter_ && builtSort_ == sort_) {
        pos_ = 0; // nothing changed since the view was built: it is what a rebuild would give
        return;
    }
    viewBuilt_ = true;
    builtChanges_ = changes_;
    builtFilter_ = filter_;
    builtSort_ = sort_;
    view_.clear();
    viewPos_.assign(records_.size(), kNotInView);
    // Records that compare equal keep their file order.
    if (sort_.empty()) {
        for (std::uint32_t id = 0; id < records_.size(); ++id)
            if (!records_[id].removed && matches(records_[id]))
                view_.push_back(id);
    } else {
        refreshSorted();
        for (const std::uint32_t id : sorted_)
            if (!records_[id].removed && matches(records_[id]))
                view_.push_back(id);
    }
    for (std::uint32_t p = 0; p < view_.size(); ++p)
        viewPos_[view_[p]] = p;
    visible_ = view_.size();
    pos_ = 0;
}

// ---- moving and finding ----

void CdbTable::moveFirst() {
    endEdit();
    pos_ = 0;
    skipRemoved();
}

void CdbTable::moveNext() {
    endEdit();
    if (pos_ < view_.size())
        ++pos_;
    skipRemoved();
}

Status CdbTable::find(std::string_view criterion) {
    const auto c = parseCondition(criterion);
    if (!c || c->op == "<>")
        return Failed{"The search \"" + std::string(criterion) + "\" cannot be read."};
    const auto field = fieldIndex(c->field);
    if (!field)
        return Failed{"The search names no field of this table: " + std::string(criterion)};
    findValue(*field, c->value);
    return {};
}

bool CdbTable::findValue(std::string_view field, std::string_view value) {
    const auto f = fieldIndex(field);
    if (!f) {
        endEdit();
        pos_ = view_.size();
        return false;
    }
    return findValue(*f, value);
}

bool CdbTable::findValue(std::size_t field, std::string_view value) {
    endEdit();
    if (field >= fields_.size() || pos_ >= view_.size()) {
        pos_ = view_.size();
        return false;
    }
    ensureIndex(field);
    const auto& ids = indexes_[field]->ids;
    const auto it = ids.find(lowerCase(value));
    std::size_t best = view_.size();
    if (it != ids.end())
        for (const std::uint32_t id : it->second) {
            const std::uint32_t p = viewPos_[id];
            if (p != kNotInView && p >= pos_ && p < best && !records_[id].removed)
                best = p;
        }
    pos_ = best;
    return best < view_.size();
}

void CdbTable::ensureIndex(std::size_t field) {
    if (indexes_[field])
        return;
    indexes_[field] = std::make_unique<FieldIndex>();
    for (std::uint32_t id = 0; id < records_.size(); ++id)
        if (!records_[id].removed)
            indexes_[field]->ids[lowerCase(records_[id].cells[field])].push_back(id);
}

void CdbTable::indexAdd(std::size_t field, std::string_view value, std::uint32_t id) {
    if (indexes_[field])
        indexes_[field]->ids[lowerCase(value)].push_back(id);
}

void CdbTable::indexRemove(std::size_t field, std::string_view value, std::uint32_t id) {
    if (!indexes_[field])
        return;
    auto& ids = indexes_[field]->ids;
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
    if (list.empty())
        ids.erase(it);
}

// ---- values ----

const std::string& CdbTable::value(std::size_t field) const {
    const Record* r = current();
    if (!r || field >= fields_.size())
        return kEmpty;
    return r->cells[field];
}

const std::string& CdbTable::value(std::string_view field) const {
    const auto f = fieldIndex(field);
    return f ? value(*f) : kEmpty;
}

std::optional<float> CdbTable::number(std::size_t field) const {
    const Record* r = current();
    if (!r || field >= fields_.size() || numberSlot_[field] == kNoSlot)
        return std::nullopt;
    return r->numbers[numberSlot_[field]];
}

Status CdbTable::setValue(std::string_view field, std::string_view text) {
    const auto f = fieldIndex(field);
    if (!f)
        return Failed{"This table has no field named " + std::string(field) + "."};
    return setValue(*f, text);
}

Status CdbTable::setValue(std::size_t field, std::string_view text) {
    if (field >= fields_.size())
        return Failed{"This table has no such field."};
    const FieldDef& def = fields_[field];
    if (def.kind == FieldKind::Number) {
        if (trim(text).empty())
            return setNumber(field, std::nullopt);
        const auto n = parseNumber(text);
        if (!n)
            return Failed{"The value \"" + std::string(text) + "\" of the field " + def.name +
                          " is not a number."};
        return setNumber(field, n);
    }
    if (!current())
        return Failed{"There is no current record."};
    if (text == current()->cells[field])
        return {}; // unchanged: a value read from the file is kept, however long
    if (text.size() > def.maxLength)
        return Failed{"The value is too long for the field " + def.name + " (at most " +
                      std::to_string(def.maxLength) + " characters)."};
    if (const auto unreadable = unstorableText(text))
        return Failed{"The value of the field " + def.name + " " + *unreadable};
    assign(view_[pos_], field, std::string(text), std::nullopt);
    return {};
}

Status CdbTable::setNumber(std::size_t field, std::optional<float> number) {
    if (field >= fields_.size() || numberSlot_[field] == kNoSlot)
        return Failed{"This table has no such number field."};
    if (!current())
        return Failed{"There is no current record."};
    if (number && !std::isfinite(*number))
        return Failed{"The field " + fields_[field].name + " takes only finite numbers."};
    assign(view_[pos_], field, number ? calc::formatWhole(*number) : std::string(), number);
    return {};
}

void CdbTable::assign(std::uint32_t id, std::size_t field, std::string text, std::optional<float> number) {
    beginEdit(id);
    Record& r = records_[id];
    remember(field, r);
    sortFieldChanged(id, field);
    ++changes_;
    if (r.cells[field] != text) {
        indexRemove(field, r.cells[field], id);
        indexAdd(field, text, id);
        r.cells[field] = std::move(text);
    }
    if (numberSlot_[field] != kNoSlot)
        r.numbers[numberSlot_[field]] = number;
}

// ---- adding, committing, deleting ----

void CdbTable::addNew() {
    Record r;
    r.cells.resize(fields_.size());
    r.numbers.resize(numberCount_);
    const std::uint32_t id = append(std::move(r));
    *pending_ = Pending{true, true, id, {}};
}

void CdbTable::appendRecord(std::vector<std::string> cells) {
    Record r;
    r.numbers.resize(numberCount_);
    cells.resize(fields_.size());
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        std::string& text = cells[f];
        if (numberSlot_[f] != kNoSlot) {
            const std::optional<float> number = parseNumber(text);
            r.numbers[numberSlot_[f]] = number;
            text = number ? calc::formatWhole(*number) : std::string();
        } else if (f < 2 && text.size() > fields_[f].maxLength) {
            text.clear(); // no REC_ID or STATUS the handheld gave
        }
        // Any other text longer than its field is kept as the file holds it: only what is typed is
        // limited.
    }
    r.cells = std::move(cells);
    append(std::move(r)); // stored at once: nothing to take back
}

std::uint32_t CdbTable::append(Record record) {
    endEdit();
    const auto id = static_cast<std::uint32_t>(records_.size());
    records_.push_back(std::move(record));
    unsortedMark_.push_back(0);
    ++changes_;
    if (sortedValid_) {
        unsortedMark_[id] = 1; // merged into the sort order at the next rebuild
        unsorted_.push_back(id);
    }
    ++live_;
    for (std::size_t f = 0; f < fields_.size(); ++f)
        indexAdd(f, records_[id].cells[f], id);
    view_.push_back(id);
    viewPos_.push_back(static_cast<std::uint32_t>(view_.size() - 1));
    ++visible_;
    pos_ = view_.size() - 1;
    return id;
}

void CdbTable::beginEdit(std::uint32_t id) {
    if (pending_->active && pending_->id == id)
        return;
    endEdit();
    *pending_ = Pending{true, false, id, {}};
}

void CdbTable::remember(std::size_t field, const Record& r) {
    if (pending_->added)
        return; // taking back an added record removes it whole
    for (const auto& s : pending_->saved)
        if (s.field == field)
            return;
    const std::size_t slot = numberSlot_[field];
    pending_->saved.push_back({field, r.cells[field], slot == kNoSlot ? std::nullopt : r.numbers[slot]});
}

void CdbTable::endEdit() {
    if (pending_ && pending_->active)
        *pending_ = Pending{};
}

Status CdbTable::update() {
    if (!current())
        return Failed{"There is no current record to store."};
    endEdit();
    return {};
}

void CdbTable::cancelUpdate() {
    if (!pending_->active)
        return;
    Pending p = std::move(*pending_);
    *pending_ = Pending{};
    if (records_[p.id].removed)
        return;
    if (p.added) {
        removeRecord(p.id);
        return;
    }
    Record& r = records_[p.id];
    ++changes_;
    for (auto& s : p.saved) {
        sortFieldChanged(p.id, s.field);
        indexRemove(s.field, r.cells[s.field], p.id);
        indexAdd(s.field, s.text, p.id);
        r.cells[s.field] = std::move(s.text);
        if (numberSlot_[s.field] != kNoSlot)
            r.numbers[numberSlot_[s.field]] = s.number;
    }
}

Status CdbTable::deleteCurrent() {
    if (!current())
        return Failed{"There is no current record to delete."};
    endEdit();
    removeRecord(view_[pos_]);
    return {};
}

void CdbTable::removeRecord(std::uint32_t id) {
    Record& r = records_[id];
    for (std::size_t f = 0; f < fields_.size(); ++f)
        indexRemove(f, r.cells[f], id);
    r.removed = true;
    removedSinceSort_ = true;
    ++changes_;
    r.cells = {};
    r.numbers = {};
    --live_;
    if (viewPos_[id] != kNotInView)
        --visible_;
}

} // namespace rova::store
