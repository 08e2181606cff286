#pragma once

#include <QMainWindow>

namespace rova {

// The main window: the list of saved loan scenarios and the fields of the one shown.
class Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);
};

} // namespace rova
