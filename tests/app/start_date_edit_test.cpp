/*
 * Tests the start date field, made of a check box that says whether there is a date and a date
 * editor that holds it. setYmd, setDate and clear are checked for their effect on hasDate, the
 * text, the editor's enabled state and the dateChanged and hasDateChanged signals. Keyboard use is
 * checked too: focus goes to the box, Space ticks it and hands focus to the editor, and Delete in
 * the editor empties the field.
 */
#include "app/start_date_edit.h"
#include "common/qt_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using rova::app::StartDateEdit;
using namespace std::chrono;

class StartDateEditTest : public rova::test::QtAppTest {
protected:
    // The field is shown and made the active window so that focus changes and key clicks reach its
    // parts.
    StartDateEditTest() {
        field.setObjectName(QStringLiteral("dtDate0"));
        field.setToolTip(QStringLiteral("Select loan start date"));
        field.show();
        QApplication::setActiveWindow(&field);
    }
    StartDateEdit field;
};

TEST_F(StartDateEditTest, HoldsADateOrNoneAndSaysSo) {
    QSignalSpy changed(&field, &StartDateEdit::dateChanged);
    QSignalSpy hasDate(&field, &StartDateEdit::hasDateChanged);
    EXPECT_FALSE(field.hasDate()) << "a new field holds no date";
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.ymd());

    // A valid date ticks the box, enables the editor and emits each signal once; the text is
    // month/day/year.
    field.setYmd(year{2026} / 7 / 4);
    EXPECT_TRUE(field.hasDate());
    EXPECT_EQ(field.date(), QDate(2026, 7, 4));
    EXPECT_EQ(field.text(), QStringLiteral("07/04/2026"));
    EXPECT_TRUE(field.checkBox()->isChecked());
    EXPECT_TRUE(field.dateEdit()->isEnabled());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(hasDate.count(), 1);

    field.setDate(QDate(2026, 7, 4));
    EXPECT_EQ(changed.count(), 1) << "the same date is no change";

    field.clear();
    EXPECT_FALSE(field.hasDate());
    EXPECT_FALSE(field.ymd());
    EXPECT_FALSE(field.dateEdit()->isEnabled());
    EXPECT_EQ(field.dateEdit()->date(), QDate(2026, 7, 4)) << "the last date stays shown, greyed";
    EXPECT_EQ(changed.count(), 2);
    // When the field is cleared, dateChanged carries a null QDate.
    EXPECT_EQ(changed.last().at(0).toDate(), QDate());
    EXPECT_EQ(hasDate.count(), 2);

    field.setYmd(year{2026} / 2 / 30); // no such day
    // An impossible date leaves the field empty.
    EXPECT_FALSE(field.hasDate());
}

TEST_F(StartDateEditTest, TheKeyboardSetsAndEmptiesTheDate) {
    QSignalSpy changed(&field, &StartDateEdit::dateChanged);
    // Setting the greyed editor directly changes neither hasDate nor the signal count.
    field.dateEdit()->setDate(QDate(2025, 3, 1));
    EXPECT_FALSE(field.hasDate()) << "the greyed editor holds nothing";
    EXPECT_EQ(changed.count(), 0);

    field.setFocus();
    // Focus given to the field is passed on to its check box.
    EXPECT_EQ(QApplication::focusWidget(), field.checkBox());
    QTest::keyClick(field.checkBox(), Qt::Key_Space);
    EXPECT_EQ(field.date(), QDate(2025, 3, 1)) << "ticking the box takes the date shown";
    EXPECT_EQ(QApplication::focusWidget(), field.dateEdit());

    QTest::keyClick(field.dateEdit(), Qt::Key_Up); // the month section steps up
    EXPECT_EQ(field.date(), QDate(2025, 4, 1));
    // Two changes: ticking the box, then stepping the month.
    EXPECT_EQ(changed.count(), 2);

    QTest::keyClick(field.dateEdit(), Qt::Key_Delete);
    EXPECT_FALSE(field.hasDate());
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(StartDateEditTest, BothPartsCarryTheToolTip) {
    EXPECT_EQ(field.checkBox()->toolTip(), QStringLiteral("Select loan start date"));
    EXPECT_EQ(field.dateEdit()->toolTip(), QStringLiteral("Select loan start date"));
    EXPECT_EQ(field.objectName(), QStringLiteral("dtDate0"));
}

} // namespace
