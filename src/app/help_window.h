// The help manual in a window of the program's own: the shipped HTML page in a text browser that
// follows its links, with a search box. It needs no web browser on the machine.
#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QTextBrowser;

namespace rova::app {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows page in the help window of owner, making the window the first time and raising it after.
    static HelpWindow* showPage(QWidget* owner, const QUrl& page);

    void setPage(const QUrl& page);

    // Selects the next place that holds text after the current selection, starting again at the top
    // when the end is reached. False (and the search box says so) when the manual holds no such text.
    bool findNext(const QString& text);

private:
    QTextBrowser* browser_;
    QLineEdit* search_;
    QLabel* searchResult_;
};

} // namespace rova::app
