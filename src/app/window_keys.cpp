#include "app/window_keys.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

namespace rova::app {

void pressButtonsWithEnter(QWidget& root) {
    // Outside a dialog a push button answers Enter only when it is marked auto-default; no button is
    // ever the default there, so Enter presses the focused button and nothing else.
    for (QPushButton* button : root.findChildren<QPushButton*>())
        button->setAutoDefault(true);
}

void openMenuBarWithF10(QMainWindow& window) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    shortcut->setObjectName(QStringLiteral("menuBarKey"));
    QObject::connect(shortcut, &QShortcut::activated, &window, [&window] {
        QMenuBar* bar = window.menuBar();
        for (QAction* action : bar->actions())
            if (action->isVisible() && action->isEnabled() && action->menu()) {
                bar->setFocus(Qt::ShortcutFocusReason);
                bar->setActiveAction(action);
                return;
            }
    });
}

} // namespace rova::app
