// The main window's status bar panels: how many records are listed, the edit mode, the Caps Lock, Num
// Lock and Insert states, and the time and date, kept up to date once a second. The Insert key
// toggles the INS panel wherever the focus is in the window.
#pragma once

#include "support/environment.h"

#include <QObject>
#include <QTimer>

class QLabel;
class QStatusBar;

namespace rova::app {

class StatusPanels : public QObject {
    Q_OBJECT
public:
    // window: the window whose key presses the Insert state follows; the clock comes from env.
    StatusPanels(QStatusBar& bar, QWidget& window, const Environment& env);
    ~StatusPanels() override;

    void setRecordsListed(int count);
    void setEditing(bool editing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateClock();
    void updateKeys();

    QWidget& window_;
    const Environment& env_;
    QTimer clockTimer_;
    bool insertMode_ = true;
    QLabel* records_ = nullptr;
    QLabel* mode_ = nullptr;
    QLabel* caps_ = nullptr;
    QLabel* num_ = nullptr;
    QLabel* ins_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* date_ = nullptr;
};

} // namespace rova::app
