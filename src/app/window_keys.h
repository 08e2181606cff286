// Keyboard habits of a desktop window that Qt leaves to the program on some systems.
#pragma once

class QMainWindow;
class QWidget;

namespace rova::app {

// Enter (and the keypad's Enter) on a focused push button inside root presses it, as Space does. The
// buttons made later in root are not touched.
void pressButtonsWithEnter(QWidget& root);

// F10 opens the window's menu bar at its first menu, from where the arrow keys move on.
void openMenuBarWithF10(QMainWindow& window);

} // namespace rova::app
