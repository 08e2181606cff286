// The list of saved loan scenarios as a model: one row per shown record, its name as the text and its
// key (unique among the records) as the item data of KeyRole. The view shows names; the window finds
// records by key.
#pragma once

#include <QAbstractListModel>
#include <span>
#include <string>
#include <vector>

namespace rova::app {

class RecordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The key of the row's record, as a QString.
    static constexpr int KeyRole = Qt::UserRole + 1;

    struct Entry {
        std::string name; // engine text (Windows-1252)
        std::string key;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces every row.
    void setEntries(std::vector<Entry> entries);
    int count() const { return int(entries_.size()); }
    const std::string& keyAt(int row) const { return entries_[std::size_t(row)].key; }
    // The row showing key, or -1.
    int rowOfKey(const std::string& key) const;
    void removeEntry(int row);
    // Removes the given rows (ascending, no repeats) in one pass.
    void removeEntries(std::span<const int> rows);

private:
    std::vector<Entry> entries_;
};

} // namespace rova::app
