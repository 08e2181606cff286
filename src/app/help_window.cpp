/*
 * Builds a non-modal help window: a text browser showing a page of the manual, with a find row
 * above it. showPage reuses the help window already parented to the owner, found by its object
 * name, or makes a new one. It then loads the page and brings the window forward with focus in the
 * search box. findNext searches forward from the current selection and, on a miss, once more from
 * the top, so repeated finds cycle through the page. The label beside the box reports a miss and
 * is cleared whenever the search text changes.
 */
#include "app/help_window.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

namespace rova::app {

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent, Qt::Window), browser_(new QTextBrowser(this)), search_(new QLineEdit(this)),
      searchResult_(new QLabel(this)) {
    // showPage finds an existing window by this name, so changing it makes every call open a new
    // window.
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Tallyrate Rova Help"));
    // Not modal, so the main window stays usable while the manual is open.
    setModal(false);

    auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
    findLabel->setBuddy(search_);
    search_->setObjectName(QStringLiteral("txtHelpSearch"));
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText(QStringLiteral("Word to find in the manual"));
    auto* next = new QPushButton(QStringLiteral("Find &Next"), this);
    next->setObjectName(QStringLiteral("cmdHelpFindNext"));
    next->setDefault(true); // Enter in the search box finds the next place
    searchResult_->setObjectName(QStringLiteral("lblHelpSearch"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdHelpClose"));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(findLabel);
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(next);
    searchRow->addWidget(searchResult_);
    searchRow->addStretch();
    searchRow->addWidget(close);

    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links inside the manual move within it; addresses on the web go to the desktop's browser.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(browser_, 1);
    setTabOrder(search_, next);
    setTabOrder(next, close);
    setTabOrder(close, browser_);

    // Enter in the search box (the default button), the button and F3 find the next place.
    connect(search_, &QLineEdit::textChanged, searchResult_, &QLabel::clear);
    connect(next, &QPushButton::clicked, this, [this] { findNext(search_->text()); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* findAgain = new QShortcut(QKeySequence::FindNext, this);
    connect(findAgain, &QShortcut::activated, this, [this] { findNext(search_->text()); });
    auto* focusSearch = new QShortcut(QKeySequence::Find, this);
    connect(focusSearch, &QShortcut::activated, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });

    resize(760, 640);
}

HelpWindow* HelpWindow::showPage(QWidget* owner, const QUrl& page) {
    // Only a direct child is taken, so a help window owned by some other widget under owner is not
    // reused; with no owner, each call makes a new window.
    auto* window =
        owner ? owner->findChild<HelpWindow*>(QStringLiteral("helpWindow"), Qt::FindDirectChildrenOnly)
              : nullptr;
    if (!window)
        window = new HelpWindow(owner);
    window->setPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    window->search_->setFocus(); // ready for a word to find
    return window;
}

void HelpWindow::setPage(const QUrl& page) {
    // Pages and pictures beside the manual are found from its folder.
    browser_->setSearchPaths({page.adjusted(QUrl::RemoveFilename | QUrl::RemoveFragment).toLocalFile()});
    browser_->setSource(page);
}

bool HelpWindow::findNext(const QString& text) {
    if (text.isEmpty()) {
        searchResult_->clear();
        return false;
    }
    bool found = browser_->find(text);
    if (!found) {
        // The search restarts from the top only once; if that also fails, the text is not in the
        // page.
        QTextCursor start = browser_->textCursor();
        start.movePosition(QTextCursor::Start);
        browser_->setTextCursor(start);
        found = browser_->find(text);
    }
    searchResult_->setText(found ? QString() : QStringLiteral("Not found"));
    return found;
}

} // namespace rova::app
