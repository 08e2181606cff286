// The main window from the keyboard and on the screen: Enter on a focused button, access keys that
// never clash, F10 to the menu bar, the read-only loan amount, the first placement on the screen and
// the layout at its default, a large and the minimum size.
#include "main_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace rova::test {
namespace {

using app::Main;

class MainKeyboard : public MainFixture {
protected:
    void startWith(const std::vector<LoanRec>& records) {
        writeLoans(records);
        ASSERT_EQ(start(), Main::StartResult::Running);
        QApplication::setActiveWindow(&w());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
        prompts.messages.clear();
    }
    // The key that follows "&" in text (lower case), or none.
    static QChar accessKey(const QString& text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&'))
                return text[i + 1].toLower();
            ++i;
        }
        return {};
    }
};

TEST_F(MainKeyboard, EnterPressesTheFocusedButton) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    // New by Enter starts a record; Cancel by Enter ends it again.
    find<QPushButton>("cmdNew")->setFocus();
    QTest::keyClick(find<QPushButton>("cmdNew"), Qt::Key_Return);
    EXPECT_TRUE(editing());
    find<QPushButton>("cmdNewCancel")->setFocus();
    QTest::keyClick(find<QPushButton>("cmdNewCancel"), Qt::Key_Enter);
    EXPECT_FALSE(editing());

    // An "=" button by Enter solves its field.
    type("txtPrice", QStringLiteral("200000"));
    type("txtAPR", QStringLiteral("6"));
    type("txtLength", QStringLiteral("30"));
    ASSERT_TRUE(text("txtPmt").isEmpty());
    find<QPushButton>("cmdPmtCalc")->setFocus();
    QTest::keyClick(find<QPushButton>("cmdPmtCalc"), Qt::Key_Return);
    EXPECT_FALSE(text("txtPmt").isEmpty()) << "the payment is solved";
}

TEST_F(MainKeyboard, MenusAndButtonsHaveAccessKeysThatNeverClash) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    std::map<QChar, QString> taken;
    auto take = [&](const QString& owner, const QString& text) {
        const QChar key = accessKey(text);
        if (key.isNull())
            return;
        const auto [at, fresh] = taken.emplace(key, owner);
        EXPECT_TRUE(fresh) << "Alt+" << QString(key).toStdString() << ": " << owner.toStdString() << " and "
                           << at->second.toStdString();
    };
    for (QAction* menu : w().menuBar()->actions()) {
        EXPECT_FALSE(accessKey(menu->text()).isNull()) << menu->text().toStdString() << " has no access key";
        take(menu->text(), menu->text());
    }
    // Save and Cancel show while a record is edited, New, Copy and Delete otherwise: all of them count.
    for (QPushButton* button : w().findChildren<QPushButton*>())
        take(button->objectName(), button->text());
    for (QLabel* label : w().findChildren<QLabel*>())
        if (label->buddy())
            take(label->objectName(), label->text());
}

TEST_F(MainKeyboard, F10OpensTheMenuBarAtItsFirstMenu) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    QTest::keyClick(&w(), Qt::Key_F10);
    QAction* file = w().menuBar()->actions().value(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(w().menuBar()->activeAction(), file);
    EXPECT_TRUE(QTest::qWaitFor([file] { return file->menu()->isVisible(); }));
    file->menu()->close();
}

TEST_F(MainKeyboard, TheLoanAmountLooksReadOnlyAndTabPassesItBy) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    QLineEdit* amount = edit("txtPrin");
    EXPECT_TRUE(amount->isReadOnly());
    EXPECT_EQ(amount->palette().color(QPalette::Base), amount->palette().color(QPalette::Window));
    EXPECT_NE(edit("txtPrice")->palette().color(QPalette::Base), amount->palette().color(QPalette::Base))
        << "the boxes the user types in keep their own colour";

    // Tab from the price through the amount down to the rate, never stopping at the loan amount.
    edit("txtPrice")->setFocus();
    QStringList stops;
    for (int i = 0; i < 8 && stops.value(stops.size() - 1) != QStringLiteral("txtAPR"); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget()->objectName();
    }
    EXPECT_TRUE(stops.contains(QStringLiteral("txtDown"))) << stops.join(u' ').toStdString();
    EXPECT_TRUE(stops.contains(QStringLiteral("txtAPR"))) << stops.join(u' ').toStdString();
    EXPECT_FALSE(stops.contains(QStringLiteral("txtPrin"))) << stops.join(u' ').toStdString();
}

TEST_F(MainKeyboard, WithoutAStoredPositionTheWindowOpensCentred) {
    writeLoans({{"0x00A10001", "0x0000", "Smith"}});
    ASSERT_EQ(start(), Main::StartResult::Running);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(area.contains(w().geometry())) << "the window fits on the screen";
    const QPoint offset = w().frameGeometry().center() - area.center();
    EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
}

TEST_F(MainKeyboard, FieldsKeepTheirPlaceAndEveryLabelShowsWholeAtEachSize) {
    // A length: a record without one is interest-only, and the length's "=" is hidden.
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Length", "30.00"}}}});
    const QSize minimum = w().minimumSize();
    EXPECT_GE(minimum.width(), 600);
    struct Size {
        const char* name;
        QSize size;
    };
    std::map<std::string, int> noteWidth;
    for (const Size& s :
         {Size{"minimum", minimum}, Size{"default", QSize(760, 520)}, Size{"large", QSize(1500, 950)}}) {
        w().resize(s.size);
        QApplication::processEvents();
        SCOPED_TRACE(s.name);
        // Each "=" right of its field, at most a unit list's width away, and all in one column.
        const struct {
            const char* field;
            const char* button;
        } solves[] = {{"txtPrice", "cmdPriceCalc"}, {"cboDown", "cmdDownCalc"},
                      {"cboAPR", "cmdAPRCalc"},     {"cboLength", "cmdLengthCalc"},
                      {"cboPmt", "cmdPmtCalc"},     {"txtBalloon", "cmdBalloonCalc"}};
        const int column = find("cmdPmtCalc")->mapTo(&w(), QPoint()).x();
        for (const auto& solve : solves) {
            QWidget* field = find(solve.field);
            QWidget* button = find(solve.button);
            const int gap =
                button->mapTo(&w(), QPoint()).x() - (field->mapTo(&w(), QPoint()).x() + field->width());
            EXPECT_GE(gap, 0) << solve.button;
            EXPECT_LE(gap, find("cboPmt")->width() + 20) << solve.button;
            EXPECT_EQ(button->mapTo(&w(), QPoint()).x(), column) << solve.button;
        }
        // Amounts and unit lists keep a sensible width.
        for (const char* amount :
             {"txtPrice", "txtDown", "txtPrin", "txtAPR", "txtLength", "txtPmt", "txtBalloon"})
            EXPECT_LE(find(amount)->width(), 200) << amount;
        for (const char* unit : {"cboDown", "cboAPR", "cboLength", "cboPmt"})
            EXPECT_EQ(find(unit)->width(), find(unit)->sizeHint().width()) << unit;
        // Nothing is cut: every label, box and button at least as wide as it needs.
        for (QWidget* widget : w().centralWidget()->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->objectName().isEmpty() ||
                widget->objectName().startsWith(u"qt_"))
                continue;
            if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                qobject_cast<QComboBox*>(widget))
                EXPECT_GE(widget->width(), std::min(widget->sizeHint().width(), widget->maximumWidth()))
                    << widget->objectName().toStdString();
            else
                EXPECT_GE(widget->width(), widget->minimumSizeHint().width())
                    << widget->objectName().toStdString();
        }
        noteWidth[s.name] = find("txtNote")->width();
    }
    // The extra room goes to the note (and the list).
    EXPECT_GT(noteWidth["large"], noteWidth["default"] + 300);
}

} // namespace
} // namespace rova::test
