// The list of saved loan scenarios as a model: one row per shown record, its name as the text and its
// key (unique among the records) as the item data of KeyRole. The view shows names; the window finds
// records by key.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rova::app {

class RecordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The key of the row's record, as a QString.
    static constexpr int KeyRole = Qt::UserRole + 1;

    // The rows to show, built one by one: every name and key side by side in one buffer, so that
    // filling a list of thousands of records allocates a few blocks, not two strings per row.
    class Rows {
    public:
        void reserve(std::size_t rows, std::size_t textBytes);
        // name and key are engine text (Windows-1252).
        void add(std::string_view name, std::string_view key);
        void clear() {
            text_.clear();
            rows_.clear();
        }

    private:
        friend class RecordListModel;
        struct Row {
            std::uint32_t offset; // of the name; the key follows it
            std::uint32_t nameSize;
            std::uint32_t keySize;
        };
        std::string text_;
        std::vector<Row> rows_;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Empty rows to build the next list in: the memory of the list shown before the current one, so
    // that refilling a long list touches no new pages.
    Rows takeSpareRows();
    // Replaces every row.
    void setRows(Rows rows);
    int count() const { return int(rows_.rows_.size()); }
    std::string_view nameAt(int row) const;
    std::string_view keyAt(int row) const;
    // The row showing key, or -1.
    int rowOfKey(std::string_view key) const;
    void removeEntry(int row);
    // Removes the given rows (ascending, no repeats) in one pass.
    void removeEntries(std::span<const int> rows);

private:
    Rows rows_;
    Rows spare_;
};

} // namespace rova::app
