// The help window: the manual shown from its file, its links followed inside the window, the search
// box finding the next place and starting again at the top.
#include "app/help_window.h"
#include "common/qt_app.h"
#include "common/temp_dir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

using namespace rova;
using app::HelpWindow;

// Each test gets a fresh temporary folder holding a small manual, and a help window shown for that
// page and owned by the plain widget owner.
class HelpWindowTest : public test::QtAppTest {
protected:
    HelpWindowTest() {
        // The keys anchor sits 2000 pixels below the top, so following the link has to scroll.
        // "Escrow" occurs twice on the page, which gives the search a second place to move to.
        test::writeFile(dir / "Manual.html",
                        "<html><body><p><a href=\"#keys\">Keys</a></p><p>Escrow holds tax.</p>"
                        "<p style=\"margin-top:2000px\"><a name=\"keys\"></a>Keys: F10 opens the menus. "
                        "Escrow again.</p></body></html>");
        window = HelpWindow::showPage(
            &owner, QUrl::fromLocalFile(QString::fromStdString((dir / "Manual.html").string())));
    }
    // Looks a child up by its object name. A missing one is reported with that name, and nullptr
    // is returned.
    template <class T> T* child(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTextBrowser* browser() { return child<QTextBrowser>("helpBrowser"); }
    // selectAll makes the typed word replace whatever the box held before. Return then runs the
    // find.
    void search(const QString& text) {
        QLineEdit* box = child<QLineEdit>("txtHelpSearch");
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Members are destroyed in reverse order, so owner goes before the temporary folder that holds
    // the page.
    test::TempDir dir;
    QWidget owner;
    HelpWindow* window = nullptr;
};

TEST_F(HelpWindowTest, ShowsTheManualAndFollowsItsLinks) {
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), child<QLineEdit>("txtHelpSearch")) << "ready for a word to find";
    EXPECT_NE(browser()->toPlainText().indexOf(QStringLiteral("Escrow holds tax.")), -1);
    // Asking again for the same owner gives back the window that is already open.
    EXPECT_EQ(HelpWindow::showPage(&owner, browser()->source()), window) << "one window per owner";

    // The fragment resolved against the current source names the same file at #keys. processEvents
    // lets the browser load it and scroll before the checks.
    browser()->setSource(browser()->source().resolved(QUrl(QStringLiteral("#keys"))));
    QApplication::processEvents();
    EXPECT_EQ(browser()->source().fragment(), QStringLiteral("keys"));
    EXPECT_GT(browser()->verticalScrollBar()->value(), 0) << "the page moves to the anchor";
    EXPECT_NE(browser()->toPlainText().indexOf(QStringLiteral("Escrow holds tax.")), -1) << "the same page";
}

TEST_F(HelpWindowTest, EnterInTheSearchBoxFindsTheNextPlaceAndWrapsAround) {
    QLabel* result = child<QLabel>("lblHelpSearch");
    search(QStringLiteral("escrow"));
    const int first = browser()->textCursor().selectionStart();
    EXPECT_EQ(browser()->textCursor().selectedText(), QStringLiteral("Escrow"));
    EXPECT_TRUE(result->text().isEmpty());
    EXPECT_TRUE(window->isVisible()) << "Enter finds; it does not close the window";

    child<QPushButton>("cmdHelpFindNext")->click();
    const int second = browser()->textCursor().selectionStart();
    EXPECT_GT(second, first);
    // With two places found, a third find starts again from the top and returns true.
    EXPECT_TRUE(window->findNext(QStringLiteral("escrow")))
        << "after the last place the search starts at the top";
    EXPECT_EQ(browser()->textCursor().selectionStart(), first);

    // A phrase absent from the page leaves the label reading Not found.
    search(QStringLiteral("mortgage insurance"));
    EXPECT_EQ(result->text(), QStringLiteral("Not found"));
}

} // namespace
