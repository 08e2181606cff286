/*
 * Keeps a table's records in memory in a vector indexed by id, where a deleted record keeps its
 * slot and is only flagged removed, so ids never shift. view_ lists the ids that pass the filter
 * in sort order, viewPos_ maps an id back to its place there, and pos_ is the cursor into view_.
 * Every change goes through assign, which opens a pending edit on one record and keeps the sort
 * order and the value index in step. changes_ counts mutations so that rebuildView can tell when
 * its last result still holds. Moving, finding, adding or changing the filter or sort ends any
 * pending edit, which keeps its changes.
 */
#include "cdb_table.h"

#include "calc/format.h"
#include "case_fold.h"

#include <algorithm>
#include <cmath>

namespace rova::store {

namespace {

// The viewPos_ entry of an id that is removed or fails the filter.
constexpr std::uint32_t kNotInView = 0xFFFFFFFFu;

} // namespace

// Gives the reason for the caller to put after a field name, or nullopt when the text is
// acceptable.
std::optional<std::string> unstorableText(std::string_view text) {
    if (text.find("\",\"") != std::string_view::npos || text.ends_with("\","))
        return "cannot contain \",\" or end with \",: the data file could not give it back.";
    return std::nullopt;
}

// The one open edit: active tells whether there is one, added marks a record made by addNew
// (taking it back removes it), id is the record, and saved holds each field's value from before
// the edit.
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

// REC_ID and STATUS come first, so declared field i sits at index i + 2. Number fields get slots
// in field order: for kinds Text, Text, Number, Text, Number the slots are none, none, 0, none, 1
// and numberCount_ ends at 2.
CdbTable::CdbTable(std::vector<FieldDef> declaredFields) : pending_(std::make_unique<Pending>()) {
    fields_.reserve(declaredFields.size() + 2);
    fields_.push_back({kRecIdField, FieldKind::Text, kRecIdLength});
    fields_.push_back({kStatusField, FieldKind::Text, kStatusLength});
    for (auto& f : declaredFields)
        fields_.push_back(std::move(f));
    for (const auto& f : fields_)
        numberSlot_.push_back(f.kind == FieldKind::Number ? numberCount_++ : kNoNumberSlot);
    order_ = RecordOrder(fields_.size());
    index_ = ValueIndex(fields_.size());
}

// Defined here, where Pending is complete, as the std::unique_ptr member needs for its deleter.
CdbTable::~CdbTable() = default;
CdbTable::CdbTable(CdbTable&&) noexcept = default;
CdbTable& CdbTable::operator=(CdbTable&&) noexcept = default;

// Case-insensitive linear search; the first match wins, so REC_ID and STATUS take precedence over
// a declared field of the same name.
std::optional<std::size_t> CdbTable::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (equalsNoCase(fields_[i].name, name))
            return i;
    return std::nullopt;
}

// Null past the end of the view, and also on a record deleted since the view was built, which
// keeps its place in view_ until the next rebuild.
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

// Deleted records stay in view_ until a rebuild, so a walk steps over them.
void CdbTable::skipRemoved() {
    while (pos_ < view_.size() && records_[view_[pos_]].removed)
        ++pos_;
}

// ---- filter and sort ----

Result<std::optional<CdbTable::Condition>> CdbTable::readFilter(std::string_view expression) const {
    // A blank expression succeeds with no condition, which clears the filter.
    if (trimBlanks(expression).empty())
        return std::optional<Condition>();
    const auto c = parseCondition(expression);
    if (!c)
        return Failed{"The filter \"" + std::string(expression) + "\" cannot be read."};
    const auto field = fieldIndex(c->field);
    if (!field)
        return Failed{"The filter names no field of this table: " + std::string(expression)};
    // Only "<>" negates; matches treats every other operator parseCondition accepts as equality.
    return std::optional<Condition>(Condition{*field, c->op == "<>", c->value});
}

// An empty order gives no keys, so the view follows file order; any bad item fails the whole
// order.
Result<std::vector<SortKey>> CdbTable::readSort(std::string_view order) const {
    std::vector<SortKey> keys;
    for (const ParsedSortKey& item : parseSortOrder(order)) {
        if (!item.readable)
            return Failed{"The sort order \"" + std::string(order) + "\" cannot be read."};
        const auto field = fieldIndex(item.field);
        if (!field)
            return Failed{"The sort order names no field of this table: " + std::string(order)};
        keys.push_back({*field, item.descending});
    }
    return keys;
}

// On failure the filter in force is left as it was; filterText_ holds text only while a filter is
// set.
Status CdbTable::setFilter(std::string_view expression) {
    auto filter = readFilter(expression);
    if (!filter)
        return Failed{filter.error()};
    filter_ = std::move(*filter);
    filterText_ = filter_ ? std::string(expression) : std::string();
    rebuildView();
    return {};
}

void CdbTable::clearFilter() {
    filter_.reset();
    filterText_.clear();
    rebuildView();
}

Status CdbTable::setSort(std::string_view order) {
    auto keys = readSort(order);
    if (!keys)
        return Failed{keys.error()};
    order_.setKeys(std::move(*keys), recordSet());
    sortText_ = std::string(order);
    rebuildView();
    return {};
}

// Both are read before either is applied, so a bad sort order also leaves the filter untouched.
Status CdbTable::setFilterAndSort(std::string_view expression, std::string_view order) {
    auto filter = readFilter(expression);
    if (!filter)
        return Failed{filter.error()};
    auto keys = readSort(order);
    if (!keys)
        return Failed{keys.error()};
    filter_ = std::move(*filter);
    filterText_ = filter_ ? std::string(expression) : std::string();
    order_.setKeys(std::move(*keys), recordSet());
    sortText_ = std::string(order);
    rebuildView();
    return {};
}

// Whole-value equality, ignoring letter case.
bool CdbTable::matches(const Record& r) const {
    if (!filter_)
        return true;
    const bool equal = equalsNoCase(r.cell(filter_->field), filter_->value);
    return filter_->negate ? !equal : equal;
}

// The pending edit ends first, so its changes count as stored. Both paths put the cursor on
// position 0; a deletion bumps changes_, so the shortcut never keeps a removed record in view.
void CdbTable::rebuildView() {
    endEdit();
    if (viewBuilt_ && builtChanges_ == changes_ && builtFilter_ == filter_ && builtSort_ == order_.keys()) {
        pos_ = 0; // nothing changed since the view was built: it is what a rebuild would give
        return;
    }
    viewBuilt_ = true;
    builtChanges_ = changes_;
    builtFilter_ = filter_;
    builtSort_ = order_.keys();
    // Which records pass the filter, looked at in the order they lie in memory; then the shown ones in
    // the sort order (records that compare equal keep their file order).
    viewPos_.resize(records_.size());
    // First pass marks candidates with 0, then show numbers them in display order. Example:
    // records 0 to 3 with 1 removed and sorted order 3, 1, 0, 2 give view_ 3, 0, 2 and viewPos_[1]
    // == kNotInView.
    for (std::uint32_t id = 0; id < records_.size(); ++id)
        viewPos_[id] = !records_[id].removed && matches(records_[id]) ? 0 : kNotInView;
    view_.clear();
    const auto show = [this](std::uint32_t id) {
        if (viewPos_[id] == kNotInView)
            return;
        viewPos_[id] = static_cast<std::uint32_t>(view_.size());
        view_.push_back(id);
    };
    if (order_.keys().empty()) {
        for (std::uint32_t id = 0; id < records_.size(); ++id)
            show(id);
    } else {
        for (const std::uint32_t id : order_.sorted(recordSet()))
            show(id);
    }
    // Later kept up to date by append and removeRecord without a rebuild.
    visible_ = view_.size();
    pos_ = 0;
}

// ---- moving and finding ----

void CdbTable::moveFirst() {
    endEdit();
    pos_ = 0;
    skipRemoved();
}

// At the end of the view the cursor stays at view_.size(), where current() is null.
void CdbTable::moveNext() {
    endEdit();
    if (pos_ < view_.size())
        ++pos_;
    skipRemoved();
    // A walk through the view reads records scattered over memory: ask for the ones a few steps
    // ahead now, so that they are at hand when the walk gets there.
    if (pos_ + 16 < view_.size())
        prefetchMemory(&records_[view_[pos_ + 16]]);
    if (pos_ + 8 < view_.size())
        records_[view_[pos_ + 8]].prefetch();
}

// Only equality can be searched; the search starts at the current record itself.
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

// An unknown field puts the cursor past the end, the same as finding nothing.
bool CdbTable::findValue(std::string_view field, std::string_view value) {
    const auto f = fieldIndex(field);
    if (!f) {
        endEdit();
        pos_ = view_.size();
        return false;
    }
    return findValue(*f, value);
}

// Takes the smallest view position at or after the cursor among the ids the index holds the value
// for. Example: cursor at 5, matches at positions 2, 7 and 9: the cursor moves to 7. Ids outside
// the view or removed are passed over; no match leaves the cursor past the end.
bool CdbTable::findValue(std::size_t field, std::string_view value) {
    endEdit();
    if (field >= fields_.size() || pos_ >= view_.size()) {
        pos_ = view_.size();
        return false;
    }
    const std::vector<std::uint32_t>* ids = index_.find(field, value, records_);
    std::size_t best = view_.size();
    if (ids)
        for (const std::uint32_t id : *ids) {
            const std::uint32_t p = viewPos_[id];
            if (p != kNotInView && p >= pos_ && p < best && !records_[id].removed)
                best = p;
        }
    pos_ = best;
    return best < view_.size();
}

// ---- values ----

std::string_view CdbTable::text(std::size_t field) const {
    const Record* r = current();
    if (!r || field >= fields_.size())
        return {};
    return r->cell(field);
}

std::string_view CdbTable::text(std::string_view field) const {
    const auto f = fieldIndex(field);
    return f ? text(*f) : std::string_view();
}

// Also nullopt for a field that is not a number field, and for an empty number.
std::optional<float> CdbTable::number(std::size_t field) const {
    const Record* r = current();
    if (!r || field >= fields_.size() || numberSlot_[field] == kNoNumberSlot)
        return std::nullopt;
    return r->numbers[numberSlot_[field]];
}

Status CdbTable::setValue(std::string_view field, std::string_view text) {
    const auto f = fieldIndex(field);
    if (!f)
        return Failed{"This table has no field named " + std::string(field) + "."};
    return setValue(*f, text);
}

// Number fields are parsed and a blank value clears them. For text, an unchanged value returns
// before the length check, so an over-long value loaded from the file can be set back without
// failing.
Status CdbTable::setValue(std::size_t field, std::string_view text) {
    if (field >= fields_.size())
        return Failed{"This table has no such field."};
    const FieldDef& def = fields_[field];
    if (def.kind == FieldKind::Number) {
        if (trimBlanks(text).empty())
            return setNumber(field, std::nullopt);
        const auto n = parseNumber(text);
        if (!n)
            return Failed{"The value \"" + std::string(text) + "\" of the field " + def.name +
                          " is not a number."};
        return setNumber(field, n);
    }
    if (!current())
        return Failed{"There is no current record."};
    if (text == current()->cell(field))
        return {}; // unchanged: a value read from the file is kept, however long
    if (text.size() > def.maxLength)
        return Failed{"The value is too long for the field " + def.name + " (at most " +
                      std::to_string(def.maxLength) + " characters)."};
    if (const auto unreadable = unstorableText(text))
        return Failed{"The value of the field " + def.name + " " + *unreadable};
    // Always the record under the cursor, known to exist from the check above.
    assign(view_[pos_], field, std::string(text), std::nullopt);
    return {};
}

// The cell text is written as calc::formatWhole of the number, so text and number agree;
// infinities and NaN are refused.
Status CdbTable::setNumber(std::size_t field, std::optional<float> number) {
    if (field >= fields_.size() || numberSlot_[field] == kNoNumberSlot)
        return Failed{"This table has no such number field."};
    if (!current())
        return Failed{"There is no current record."};
    if (number && !std::isfinite(*number))
        return Failed{"The field " + fields_[field].name + " takes only finite numbers."};
    assign(view_[pos_], field, number ? calc::formatWhole(*number) : std::string(), number);
    return {};
}

// beginEdit comes before remember so the saved value belongs to this record's edit, and remember
// runs before the cell changes so it saves the old value. changes_ rises even when the text is
// equal, since the number may differ.
void CdbTable::assign(std::uint32_t id, std::size_t field, std::string text, std::optional<float> number) {
    beginEdit(id);
    Record& r = records_[id];
    remember(field, r);
    order_.fieldChanged(id, field);
    ++changes_;
    if (r.cell(field) != text) {
        index_.remove(field, r.cell(field), id);
        index_.add(field, text, id);
        r.setCell(field, text);
    }
    if (numberSlot_[field] != kNoNumberSlot)
        r.numbers[numberSlot_[field]] = number;
}

// ---- adding, committing, deleting ----

void CdbTable::addNew() {
    const std::vector<std::string_view> empty(fields_.size());
    Record r(empty);
    r.numbers.resize(numberCount_);
    const std::uint32_t id = append(std::move(r));
    *pending_ = Pending{true, true, id, {}};
}

// Extra cells are dropped and missing ones left empty. A number cell's text becomes the formatted
// parsed value, or empty when it does not parse; texts then points into numberTexts, which must
// live until r is built.
void CdbTable::appendRecord(std::span<const std::string_view> cells) {
    std::vector<std::string_view>& texts = appendTexts_;
    texts.assign(fields_.size(), std::string_view());
    std::copy_n(cells.begin(), std::min(cells.size(), texts.size()), texts.begin());
    std::vector<std::optional<float>> numbers(numberCount_);
    std::vector<std::string> numberTexts(numberCount_);
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        std::string_view& text = texts[f];
        if (const std::size_t slot = numberSlot_[f]; slot != kNoNumberSlot) {
            numbers[slot] = parseNumber(text);
            numberTexts[slot] = numbers[slot] ? calc::formatWhole(*numbers[slot]) : std::string();
            text = numberTexts[slot];
        } else if (f < 2 && text.size() > fields_[f].maxLength) {
            text = {}; // no REC_ID or STATUS the handheld gave
        }
        // Any other text longer than its field is kept as the file holds it: only what is typed is
        // limited.
    }
    Record r(texts);
    r.numbers = std::move(numbers);
    append(std::move(r)); // stored at once: nothing to take back
}

// view_ and viewPos_ grow with every append too.
void CdbTable::reserve(std::size_t records) {
    records_.reserve(records);
    view_.reserve(records);
    viewPos_.reserve(records);
}

// The new record goes to the end of the view whatever the filter or sort, and stays there until
// the next rebuild, which the bump of changes_ makes recompute.
std::uint32_t CdbTable::append(Record record) {
    endEdit();
    const auto id = static_cast<std::uint32_t>(records_.size());
    records_.push_back(std::move(record));
    order_.recordAdded(id);
    ++changes_;
    ++live_;
    for (std::size_t f = 0; f < fields_.size(); ++f)
        index_.add(f, records_[id].cell(f), id);
    view_.push_back(id);
    viewPos_.push_back(static_cast<std::uint32_t>(view_.size() - 1));
    ++visible_;
    pos_ = view_.size() - 1;
    return id;
}

// Further changes to the same record join its open edit; a change to another record first ends it.
void CdbTable::beginEdit(std::uint32_t id) {
    if (pending_->active && pending_->id == id)
        return;
    endEdit();
    *pending_ = Pending{true, false, id, {}};
}

// Only the first value of each field is kept, so cancelling restores what was there before the
// edit, not a value in between.
void CdbTable::remember(std::size_t field, const Record& r) {
    if (pending_->added)
        return; // taking back an added record removes it whole
    for (const auto& s : pending_->saved)
        if (s.field == field)
            return;
    const std::size_t slot = numberSlot_[field];
    pending_->saved.push_back(
        {field, std::string(r.cell(field)), slot == kNoNumberSlot ? std::nullopt : r.numbers[slot]});
}

// Ending an edit only forgets the saved values; the records already hold the changes. pending_ is
// null in a table that has been moved from.
void CdbTable::endEdit() {
    if (pending_ && pending_->active)
        *pending_ = Pending{};
}

// With no current record this fails and leaves any pending edit open.
Status CdbTable::update() {
    if (!current())
        return Failed{"There is no current record to store."};
    endEdit();
    return {};
}

// The pending state is taken out and reset first, so removeRecord runs with no edit open. The view
// is not rebuilt here: a restored record that no longer passes the filter stays shown until the
// next rebuild.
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
        order_.fieldChanged(p.id, s.field);
        index_.remove(s.field, r.cell(s.field), p.id);
        index_.add(s.field, s.text, p.id);
        r.setCell(s.field, s.text);
        if (numberSlot_[s.field] != kNoNumberSlot)
            r.numbers[numberSlot_[s.field]] = s.number;
    }
}

// The cursor stays on the removed record's place, so current() is null until the cursor moves.
Status CdbTable::deleteCurrent() {
    if (!current())
        return Failed{"There is no current record to delete."};
    endEdit();
    removeRecord(view_[pos_]);
    return {};
}

// Index entries are removed before clear, while the cell texts they are keyed by still exist. The
// record keeps its slot so ids stay stable; visible_ drops only if it was shown.
void CdbTable::removeRecord(std::uint32_t id) {
    Record& r = records_[id];
    for (std::size_t f = 0; f < fields_.size(); ++f)
        index_.remove(f, r.cell(f), id);
    r.removed = true;
    order_.recordRemoved();
    ++changes_;
    r.clear();
    --live_;
    if (viewPos_[id] != kNotInView)
        --visible_;
}

} // namespace rova::store
