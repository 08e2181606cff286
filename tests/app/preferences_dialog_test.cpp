/*
 * Checks the preferences window against a preferences table: its texts and combo entries, the
 * values it shows from stored rows, the input limits of its boxes, and which rows OK or Cancel
 * write. The fixture keeps the prompts and the dialog, with helpers that find the escrow boxes and
 * amortization combos by indexed object name and that press OK. Values are read back with prefRow,
 * whose status and record id show whether a row was created, changed or left alone.
 */
#include "app/preferences_dialog.h"
#include "common/qt_app.h"
#include "common/scripted_prompts.h"
#include "prefs_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using rova::app::PreferencesDialog;
using rova::test::prefRow;
using rova::test::prefsTable;

class FrmPreferencesTest : public rova::test::QtAppTest {
protected:
    void open(rova::store::CdbTable& table) {
        dialog = std::make_unique<PreferencesDialog>(table, prompts);
        dialog->show();
    }
    // Logs a nonfatal failure naming any missing widget and returns null; it needs open to have
    // been called first, since it searches dialog.
    template <typename T> T* child(const char* name) const {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Builds names such as cboEscrow_1; the escrow boxes are line edits despite the cbo prefix.
    QLineEdit* escrow(int i) const { return child<QLineEdit>(("cboEscrow_" + std::to_string(i)).c_str()); }
    QComboBox* amort(int i) const { return child<QComboBox>(("cboAmort_" + std::to_string(i)).c_str()); }
    void ok() { QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton); }

    rova::test::ScriptedPrompts prompts;
    std::unique_ptr<PreferencesDialog> dialog;
};

TEST_F(FrmPreferencesTest, AnEmptyTableShowsTheDesignValuesAndOkWritesNothing) {
    auto table = prefsTable();
    open(table);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(child<QGroupBox>("fraEscrow")->title(), QStringLiteral("Escrow Calculation"));
    EXPECT_EQ(child<QGroupBox>("fraAmort")->title(), QStringLiteral("Amortization Column Defaults"));
    EXPECT_EQ(child<QGroupBox>("fraOther")->title(), QStringLiteral("Other"));
    EXPECT_EQ(child<QLabel>("lblEscrow_0")->text(), QStringLiteral("months of Tax"));
    EXPECT_EQ(child<QLabel>("lblEscrow_1")->text(), QStringLiteral("months of Insurance"));
    EXPECT_EQ(child<QLabel>("lblEscrow_2")->text(), QStringLiteral("months of PMI"));
    EXPECT_EQ(child<QLabel>("lblCurrency")->text(), QStringLiteral("Currency Symbol:"));
    EXPECT_EQ(child<QPushButton>("cmdSave")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(child<QPushButton>("cmdSave")->toolTip(), QStringLiteral("Save Changes"));
    EXPECT_EQ(child<QPushButton>("cmdCancel")->text(), QStringLiteral("Canc&el"));
    EXPECT_EQ(child<QPushButton>("cmdCancel")->toolTip(), QStringLiteral("Cancel Changes"));
    EXPECT_NE(child<QLineEdit>("txtCurrency")->toolTip().indexOf(QStringLiteral("handheld")), -1);
    const QStringList dates{QStringLiteral("M.YY"), QStringLiteral("M.D.YY"), QStringLiteral("D.M.YY")};
    const QStringList columns{QStringLiteral("Prin"),     QStringLiteral("Int"),
                              QStringLiteral("Tot Prin"), QStringLiteral("Tot Int"),
                              QStringLiteral("Beg Bal"),  QStringLiteral("End Bal")};
    // Combo 0 offers the three date formats; combos 1 to 4 each offer the same six column names.
    for (int i = 0; i < 5; ++i) {
        QStringList entries;
        for (int e = 0; e < amort(i)->count(); ++e)
            entries << amort(i)->itemText(e);
        EXPECT_EQ(entries, i == 0 ? dates : columns) << i;
    }

    // values() lists the three escrow month counts, the currency symbol and the five combo texts
    // in that order; with no rows these are the design defaults, and OK with nothing edited writes
    // no row.
    const std::array<std::string, 9> design = {"2",    "14",  "14",       "$",      "M.YY",
                                               "Prin", "Int", "Tot Prin", "Tot Int"};
    EXPECT_EQ(dialog->values(), design);
    ok();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(table.storedRecordCount(), 0u);
}

TEST_F(FrmPreferencesTest, ShowsTheStoredValuesAndWritesOnlyWhatChanged) {
    // Five handheld rows; amort_col3 holds a text that no combo offers, and currency_symbol holds
    // a one-byte symbol that must be shown unchanged.
    auto table = prefsTable("0x00B20001,0x0000,\"escrow_tax\",\"3\",\"\",\"\",0,0,0\r\n"
                            "0x00B20002,0x0000,\"escrow_ins\",\"10\",\"\",\"\",0,0,0\r\n"
                            "0x00B20003,0x0000,\"amort_col2\",\"Beg Bal\",\"\",\"\",0,0,0\r\n"
                            "0x00B20004,0x0000,\"amort_col3\",\"Balance\",\"\",\"\",0,0,0\r\n"
                            "0x00B20005,0x0000,\"currency_symbol\",\"\x80\",\"\",\"\",0,0,0\r\n");
    open(table);
    const std::array<std::string, 9> shown = {"3",    "10",      "14",       "\x80",   "M.YY",
                                              "Prin", "Beg Bal", "Tot Prin", "Tot Int"};
    EXPECT_EQ(dialog->values(), shown) << "a column text that is no entry leaves the design entry";

    escrow(1)->selectAll();
    QTest::keyClicks(escrow(1), QStringLiteral("12"));
    // An escrow box takes a whole number of months, 0 to 999: letters and a fourth digit are refused.
    escrow(2)->selectAll();
    // Typing s1x2000 keeps only digits and stops after three, so 1, 2 and 0 remain and the box
    // reads 120.
    QTest::keyClicks(escrow(2), QStringLiteral("s1x2000"));
    amort(4)->setCurrentIndex(amort(4)->findText(QStringLiteral("End Bal")));
    ok();

    const auto ins = prefRow(table, "escrow_ins");
    EXPECT_EQ(ins.status, "0x0004") << "a row from the handheld becomes changed";
    EXPECT_EQ(ins.value, "12");
    EXPECT_EQ(ins.recId, "0x00B20002");
    const auto pmi = prefRow(table, "escrow_pmi");
    EXPECT_EQ(pmi.recId, "0x00000000") << "a missing row is created";
    EXPECT_EQ(pmi.status, "0x0008");
    EXPECT_EQ(pmi.value, "120");
    EXPECT_EQ(prefRow(table, "amort_col4").value, "End Bal");
    // Values left as they were keep their rows at 0x0000, and the date combo at its default never
    // creates amort_col0.
    EXPECT_EQ(prefRow(table, "escrow_tax").status, "0x0000") << "unchanged values are not written";
    EXPECT_EQ(prefRow(table, "amort_col3").value, "Balance");
    EXPECT_EQ(prefRow(table, "amort_col3").status, "0x0000");
    EXPECT_FALSE(prefRow(table, "amort_col0").found);
    // The five original rows plus the new escrow_pmi and amort_col4 rows give 7.
    EXPECT_EQ(table.storedRecordCount(), 7u);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FrmPreferencesTest, CancelLeavesTheTableUntouched) {
    auto table = prefsTable("0x00B20001,0x0000,\"escrow_tax\",\"3\",\"\",\"\",0,0,0\r\n");
    open(table);
    escrow(0)->selectAll();
    QTest::keyClicks(escrow(0), QStringLiteral("9"));
    child<QLineEdit>("txtCurrency")->selectAll();
    QTest::keyClicks(child<QLineEdit>("txtCurrency"), QStringLiteral("EUR"));
    EXPECT_EQ(child<QLineEdit>("txtCurrency")->text(), QStringLiteral("EU")) << "at most 2 characters";
    // Cancel after editing both boxes rejects the dialog and leaves the one stored row exactly as
    // it was.
    QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(prefRow(table, "escrow_tax").value, "3");
    EXPECT_EQ(prefRow(table, "escrow_tax").status, "0x0000");
    EXPECT_EQ(table.storedRecordCount(), 1u);
}

} // namespace
