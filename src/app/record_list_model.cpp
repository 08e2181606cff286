/*
 * Serves a flat list of records to Qt views, where each row's name and key are slices of one
 * shared text buffer found by offset and sizes. Lists are built in a Rows object taken from
 * takeSpareRows and installed whole by setRows, which keeps the replaced buffers as the next
 * spare. Removals drop index entries only, and the text stays in place until the next setRows.
 */
#include "app/record_list_model.h"

#include "platform/qt_text.h"

#include <utility>

namespace rova::app {

void RecordListModel::Rows::reserve(std::size_t rows, std::size_t textBytes) {
    rows_.reserve(rows);
    text_.reserve(textBytes);
}

void RecordListModel::Rows::add(std::string_view name, std::string_view key) {
    // Each row records where its name starts in text_, and the key is appended right after it: a
    // name "Ann" at offset 10 with key "k7" puts the key at 13.
    rows_.push_back({std::uint32_t(text_.size()), std::uint32_t(name.size()), std::uint32_t(key.size())});
    text_.append(name);
    text_.append(key);
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

std::string_view RecordListModel::nameAt(int row) const {
    const Rows::Row& r = rows_.rows_[std::size_t(row)];
    return std::string_view(rows_.text_).substr(r.offset, r.nameSize);
}

std::string_view RecordListModel::keyAt(int row) const {
    const Rows::Row& r = rows_.rows_[std::size_t(row)];
    return std::string_view(rows_.text_).substr(r.offset + r.nameSize, r.keySize);
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return platform::toQString(nameAt(index.row()));
    case KeyRole:
        return platform::toQString(keyAt(index.row()));
    default:
        return {};
    }
}

RecordListModel::Rows RecordListModel::takeSpareRows() {
    Rows rows = std::move(spare_);
    // The spare holds the list that was replaced last time. Clearing it empties the contents, but
    // the row vector keeps its allocation for the next build.
    rows.clear();
    return rows;
}

void RecordListModel::setRows(Rows rows) {
    beginResetModel();
    std::swap(rows_, rows);
    endResetModel();
    // After the swap, rows holds the list just replaced, and it becomes the spare that
    // takeSpareRows hands out next.
    spare_ = std::move(rows);
}

int RecordListModel::rowOfKey(std::string_view key) const {
    for (int row = 0; row < count(); ++row)
        if (keyAt(row) == key)
            return row;
    return -1;
}

void RecordListModel::removeEntry(int row) {
    beginRemoveRows({}, row, row);
    rows_.rows_.erase(rows_.rows_.begin() + row); // the text stays until the rows are replaced
    endRemoveRows();
}

void RecordListModel::removeEntries(std::span<const int> rows) {
    if (rows.empty())
        return;
    auto& all = rows_.rows_;
    // A few runs of neighbouring rows are removed run by run, so that the view keeps its other rows'
    // selection; many scattered rows are removed at once, in one pass over the list.
    std::vector<std::pair<int, int>> runs; // first, last
    for (const int row : rows) {
        // Rows must be ascending with no repeats: {2,3,4,9} gives the runs (2,4) and (9,9).
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    constexpr std::size_t kRunsRemovedOneByOne = 16;
    if (runs.size() <= kRunsRemovedOneByOne) {
        // Removing from the last run backwards keeps the row numbers of the earlier runs valid.
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            beginRemoveRows({}, it->first, it->second);
            all.erase(all.begin() + it->first, all.begin() + it->second + 1);
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    std::size_t next = 0;
    std::size_t kept = 0;
    // Compacts in place: kept counts the survivors while next walks the sorted rows, so each row
    // is checked once.
    for (std::size_t row = 0; row < all.size(); ++row) {
        if (next < rows.size() && std::size_t(rows[next]) == row) {
            ++next;
            continue;
        }
        all[kept++] = all[row];
    }
    all.resize(kept);
    endResetModel();
}

} // namespace rova::app
