/*
 * Tests a typing filter attached to a line edit, allowing amount characters and at most 6 of them.
 * Text the user enters by a context-menu paste or an input-method commit is filtered and cut, and
 * still counts as the user's edit. Text the program sets passes untouched. The edit is shown,
 * active and focused so that the events sent to it are handled.
 */
#include "app/typing_filter.h"
#include "common/qt_app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using rova::app::TypingFilter;

class TypingFilterTest : public rova::test::QtAppTest {
protected:
    TypingFilterTest() {
        new TypingFilter(&edit, 6, TypingFilter::amountChar);
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
    }
    QLineEdit edit;
};

TEST_F(TypingFilterTest, PasteFromTheContextMenuIsFilteredToo) {
    QApplication::clipboard()->setText(QStringLiteral("a1b2c3d4e5f6g7"));
    // A mouse context-menu event opens the edit's standard menu as a top-level popup, which is
    // then found as the visible QMenu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    }
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions()) {
        // Matched by prefix because the action text may continue past "&Paste", for instance with
        // a shortcut.
        if (a->text().startsWith(QLatin1String("&Paste")))
            paste = a;
    }
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(edit.text(), QStringLiteral("123456")) << "letters dropped, cut at the limit of 6";
}

TEST_F(TypingFilterTest, InputMethodTextAndProgramTextAndSignals) {
    QSignalSpy edited(&edit, &QLineEdit::textEdited);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("4x2"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("42"));
    EXPECT_EQ(edited.count(), 1) << "a filtered entry is still the user's edit";

    edit.setText(QStringLiteral("1,000,000.00"));
    EXPECT_EQ(edit.text(), QStringLiteral("1,000,000.00")) << "the program's text is never filtered or cut";
    // Once the filter is attached, the edit is expected to refuse drops.
    EXPECT_FALSE(edit.acceptDrops());
}

} // namespace
