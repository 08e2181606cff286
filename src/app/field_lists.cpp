/*
 * Drives a pair of list widgets for picking and ordering fields. The available list is filled once
 * from the given entries and these methods do not change it; the chosen list gets copies of
 * available entries, loses entries and is reordered with the up and down buttons. Double-clicking
 * an entry in either list does the same as Add or Remove. chosen() and setChosen() read and
 * replace the chosen list as plain strings in display order, and an entry may be added to it more
 * than once.
 */
#include "app/field_lists.h"

#include "platform/qt_text.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>

namespace rova::app {

using platform::fromQString;
using platform::toQString;

FieldLists::FieldLists(const Widgets& widgets, const std::vector<std::string>& entries, QObject* parent)
    : QObject(parent), w_(widgets) {
    for (const std::string& entry : entries)
        w_.available->addItem(toQString(entry));
    // The buttons are taken by index: Add, Remove, Add All, Remove All.
    connect(w_.buttons[0], &QPushButton::clicked, this, &FieldLists::add);
    connect(w_.buttons[1], &QPushButton::clicked, this, &FieldLists::remove);
    connect(w_.buttons[2], &QPushButton::clicked, this, &FieldLists::addAll);
    connect(w_.buttons[3], &QPushButton::clicked, this, &FieldLists::removeAll);
    connect(w_.up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(w_.down, &QPushButton::clicked, this, [this] { move(1); });
    connect(w_.available, &QListWidget::itemDoubleClicked, this, &FieldLists::add);
    connect(w_.chosen, &QListWidget::itemDoubleClicked, this, &FieldLists::remove);
}

std::vector<std::string> FieldLists::chosen() const {
    std::vector<std::string> out;
    out.reserve(std::size_t(w_.chosen->count()));
    for (int i = 0; i < w_.chosen->count(); ++i)
        out.push_back(fromQString(w_.chosen->item(i)->text()));
    return out;
}

void FieldLists::setChosen(const std::vector<std::string>& entries) {
    w_.chosen->clear();
    for (const std::string& entry : entries)
        w_.chosen->addItem(toQString(entry));
}

// Needs a current item, then copies every selected available entry, in list order, to the end of
// the chosen list.
void FieldLists::add() {
    if (!w_.available->currentItem())
        return;
    for (int i = 0; i < w_.available->count(); ++i)
        if (w_.available->item(i)->isSelected())
            w_.chosen->addItem(w_.available->item(i)->text());
}

void FieldLists::remove() {
    if (!w_.chosen->currentItem())
        return;
    const int current = w_.chosen->currentRow();
    // Entries are deleted from the bottom up so the indexes not yet visited stay valid; takeItem
    // hands back ownership, hence the delete. With five entries, current row 4 and rows 3 and 4
    // removed, the count is 3 and row 2 becomes current and selected.
    for (int i = w_.chosen->count() - 1; i >= 0; --i)
        if (w_.chosen->item(i)->isSelected())
            delete w_.chosen->takeItem(i);
    const int count = w_.chosen->count();
    if (count == 0)
        return;
    // The current position past the end moves to the last entry, which is selected; otherwise it stays
    // where it was, on the entry that moved up into it, without selecting it.
    if (current >= count)
        w_.chosen->setCurrentRow(count - 1, QItemSelectionModel::ClearAndSelect);
    else
        w_.chosen->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

// Replaces the chosen list with every available entry, dropping any order the user set.
void FieldLists::addAll() {
    w_.chosen->clear();
    for (int i = 0; i < w_.available->count(); ++i)
        w_.chosen->addItem(w_.available->item(i)->text());
}

void FieldLists::removeAll() {
    w_.chosen->clear();
}

void FieldLists::move(int delta) {
    const int row = w_.chosen->currentRow();
    const int target = row + delta;
    // delta is -1 for up and 1 for down; a move past either end, such as row 0 up to -1, does
    // nothing.
    if (row < 0 || !w_.chosen->currentItem() || target < 0 || target >= w_.chosen->count())
        return;
    QListWidgetItem* item = w_.chosen->takeItem(row);
    w_.chosen->insertItem(target, item);
    // The moved entry becomes the only selection, so repeated clicks keep moving the same entry.
    w_.chosen->setCurrentRow(target, QItemSelectionModel::ClearAndSelect);
}

} // namespace rova::app
