// The two field lists of the export and import dialogs: the entries a user may choose on the left, the
// chosen ones on the right in file order. A (add) appends every selected entry on the left, top to
// bottom, to the right (an entry may be chosen more than once); Remove takes the selected entries off
// the right; All replaces the right list with every entry of the left; None empties it. Double-clicking
// an entry runs its own list's button (left: add, right: remove); the two move buttons exchange the
// current entry on the right with its neighbour above or below and keep it current.
#pragma once

#include <QObject>
#include <array>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace rova::app {

class FieldLists : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        QListWidget* available = nullptr;
        QListWidget* chosen = nullptr;
        std::array<QPushButton*, 4> buttons{}; // add, remove, all, none
        QPushButton* up = nullptr;
        QPushButton* down = nullptr;
    };

    // The entries are engine text (Windows-1252).
    FieldLists(const Widgets& widgets, const std::vector<std::string>& entries, QObject* parent = nullptr);

    // The chosen entries, in order.
    std::vector<std::string> chosen() const;
    void setChosen(const std::vector<std::string>& entries);

    void add();
    void remove();
    void addAll();
    void removeAll();
    // delta -1 moves the current chosen entry up, +1 down.
    void move(int delta);

private:
    Widgets w_;
};

} // namespace rova::app
