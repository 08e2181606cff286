#include "app/record_list_model.h"

#include "platform/qt_text.h"

#include <algorithm>
#include <utility>

namespace rova::app {

int RecordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const Entry& entry = entries_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return platform::toQString(entry.name);
    case KeyRole:
        return platform::toQString(entry.key);
    default:
        return {};
    }
}

void RecordListModel::setEntries(std::vector<Entry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int RecordListModel::rowOfKey(const std::string& key) const {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.key == key; });
    return it == entries_.end() ? -1 : int(it - entries_.begin());
}

void RecordListModel::removeEntry(int row) {
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
}

void RecordListModel::removeEntries(std::span<const int> rows) {
    if (rows.empty())
        return;
    // A few runs of neighbouring rows are removed run by run, so that the view keeps its other rows'
    // selection; many scattered rows are removed at once, in one pass over the list.
    std::vector<std::pair<int, int>> runs; // first, last
    for (const int row : rows) {
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    constexpr std::size_t kRunsRemovedOneByOne = 16;
    if (runs.size() <= kRunsRemovedOneByOne) {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            beginRemoveRows({}, it->first, it->second);
            entries_.erase(entries_.begin() + it->first, entries_.begin() + it->second + 1);
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    std::vector<Entry> kept;
    kept.reserve(entries_.size() - rows.size());
    std::size_t next = 0;
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        if (next < rows.size() && std::size_t(rows[next]) == row) {
            ++next;
            continue;
        }
        kept.push_back(std::move(entries_[row]));
    }
    entries_ = std::move(kept);
    endResetModel();
}

} // namespace rova::app
