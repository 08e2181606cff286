// The print options dialog and the column chooser: their texts, the rules of their options and lists,
// and what they remember in the INI file.
#include "app/print_columns_dialog.h"
#include "app/print_options_dialog.h"
#include "common/qt_app.h"
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "exchange/field_catalogue.h"
#include "support/error_report.h"
#include "support/ini_file.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using rova::app::PrintColumnsDialog;
using rova::app::PrintOptionsDialog;
using rova::app::ReportSettings;
namespace ini = rova::support::ini;

// Finds a descendant by its object name; when none exists, the failure message carries that name,
// so a renamed widget shows up by name in the test output.
template <typename T> T* child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A click near the button's left edge: a check box or option button that is wider than its text only
// takes clicks on its box and text.
void press(QWidget* button) {
    // The click lands 8 pixels from the left and halfway down, e.g. at (8, 10) on a 20-pixel-high
    // box, which is on the indicator whatever the widget's width.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Collects the item texts in row order, so a whole list can be checked with one comparison.
QStringList texts(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Each test gets a new temporary folder as its data folder, and the INI file lives inside it, so
// remembered choices never carry over from one test to the next.
class PrintDialogsTest : public rova::test::QtAppTest {
protected:
    PrintDialogsTest() { env.dataFolder = dir.path(); }

    // Reads one setting straight from the INI file; the "(missing)" default tells a key that was
    // never written apart from one stored as an empty value.
    std::string stored(const rova::support::IniSetting& setting) const {
        return iniFile.readIni(setting.section, setting.key, "(missing)");
    }

    // Members are built in declaration order: dir, env and prompts must come before reporter and
    // iniFile, which are constructed from them.
    rova::test::TempDir dir;
    rova::Environment env;
    rova::test::ScriptedPrompts prompts;
    rova::support::ErrorReporter reporter{env, prompts};
    rova::support::IniFile iniFile{dir / "tallyrateplus.ini", prompts};
    // The captions of this catalogue are what the column chooser lists as available fields.
    rova::exchange::FieldCatalogue catalogue;
};

// --- Print Options

class PrintOptionsTest : public PrintDialogsTest {
protected:
    // Neither follow-up opens a real window; each one records its kind and the widget it was given
    // as owner. The columns follow-up comes first in Next and the preview second. `selected` is
    // the count shown in the second records option's text.
    std::unique_ptr<PrintOptionsDialog> open(int selected = 0) {
        PrintOptionsDialog::Next next{[this](QWidget* owner) {
                                          opened.push_back({"columns", owner});
                                      },
                                      [this](QWidget* owner) {
                                          opened.push_back({"preview", owner});
                                      }};
        // The dialog writes into the fixture's settings, so tests can read them back after each
        // click; it is shown so that the clicks reach visible widgets.
        auto dialog = std::make_unique<PrintOptionsDialog>(iniFile, settings, selected, next, reporter);
        dialog->show();
        return dialog;
    }

    // These values lie outside every option, so a test can see that the dialog overwrote them when
    // it opened.
    ReportSettings settings{7, 7, false};
    // One entry per follow-up asked for, in call order.
    std::vector<std::pair<std::string, QWidget*>> opened;
};

TEST_F(PrintOptionsTest, OpensWithTheDefaultsAndItsTexts) {
    // Two selected records, which should appear as the number in the second records option.
    auto dialog = open(2);
    QWidget* d = dialog.get();
    EXPECT_EQ(d->objectName(), QStringLiteral("frmPrintOptions"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Print Options"));
    EXPECT_EQ(child<QGroupBox>(d, "fraRecords")->title(), QStringLiteral("Records to Print"));
    EXPECT_EQ(child<QGroupBox>(d, "fraFormat")->title(), QStringLiteral("Report Format"));
    EXPECT_EQ(child<QRadioButton>(d, "optRecords_0")->text(), QStringLiteral("Print ALL Records"));
    EXPECT_EQ(child<QRadioButton>(d, "optRecords_1")->text(), QStringLiteral("Print 2 Selected Records"));
    EXPECT_EQ(child<QRadioButton>(d, "optFormat_0")->text(), QStringLiteral("Print Record Details"));
    EXPECT_EQ(child<QRadioButton>(d, "optFormat_1")->text(), QStringLiteral("Print List (Column) Report"));
    EXPECT_EQ(child<QCheckBox>(d, "chkNewPage")->text(), QStringLiteral("Start each record on a new page"));
    EXPECT_EQ(child<QPushButton>(d, "cmdPrint")->text(), QStringLiteral("Preview"));
    EXPECT_EQ(child<QPushButton>(d, "Command1")->text(), QStringLiteral("Cancel"));

    // With an empty INI file, the defaults are all records, the list report and no new page. The
    // new-page box is disabled because the list format is chosen.
    EXPECT_TRUE(child<QRadioButton>(d, "optRecords_0")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "optFormat_1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "chkNewPage")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "chkNewPage")->isEnabled()) << "the list report has no new pages";
    // Opening alone replaces the 7s in settings, without any click.
    EXPECT_EQ(settings.printRange, 0);
    EXPECT_EQ(settings.reportFormat, 1);
    EXPECT_FALSE(settings.newPage);
}

TEST_F(PrintOptionsTest, OpensWithTheRememberedChoices) {
    struct Case {
        const char *range, *format, *newPage;
        int wantRange, wantFormat;
        bool wantNewPage;
    };
    // The last two cases show the lenient reading: "1abc" counts as 1 and " 0" as 0. For the new
    // page, "2" and "x" leave the box unticked. Out-of-range options fall back to the defaults,
    // all records and the list report.
    const Case cases[] = {
        {"1", "0", "1", 1, 0, true},
        {"0", "1", "0", 0, 1, false},
        {"4", "4", "2", 0, 1, false}, // no such options: the defaults
        {"1abc", " 0", "x", 1, 0, false},
    };
    // Every case overwrites all three keys before opening a fresh dialog; the previous dialog is
    // destroyed at the end of each pass.
    for (const Case& c : cases) {
        iniFile.writeIni(ini::kPrintRange, c.range);
        iniFile.writeIni(ini::kPrintFormat, c.format);
        iniFile.writeIni(ini::kPrintNewPage, c.newPage);
        auto dialog = open();
        SCOPED_TRACE(std::string(c.range) + "/" + c.format + "/" + c.newPage);
        EXPECT_TRUE(
            child<QRadioButton>(dialog.get(), c.wantRange ? "optRecords_1" : "optRecords_0")->isChecked());
        EXPECT_TRUE(
            child<QRadioButton>(dialog.get(), c.wantFormat ? "optFormat_1" : "optFormat_0")->isChecked());
        EXPECT_EQ(child<QCheckBox>(dialog.get(), "chkNewPage")->isChecked(), c.wantNewPage);
        // The new-page box is enabled only for the record details format, 0.
        EXPECT_EQ(child<QCheckBox>(dialog.get(), "chkNewPage")->isEnabled(), c.wantFormat == 0);
        EXPECT_EQ(settings.printRange, c.wantRange);
        EXPECT_EQ(settings.reportFormat, c.wantFormat);
        EXPECT_EQ(settings.newPage, c.wantNewPage);
    }
}

TEST_F(PrintOptionsTest, OptionsSetTheReportSettingsAndPreviewRemembersThemForTheDetails) {
    auto dialog = open(3);
    QWidget* d = dialog.get();
    auto* newPage = child<QCheckBox>(d, "chkNewPage");
    // Each click updates the settings at once, not only on Preview; choosing details enables the
    // new-page box.
    press(child<QRadioButton>(d, "optFormat_0"));
    EXPECT_TRUE(newPage->isEnabled());
    EXPECT_EQ(settings.reportFormat, 0);
    press(newPage);
    EXPECT_TRUE(settings.newPage);
    press(child<QRadioButton>(d, "optFormat_1"));
    EXPECT_FALSE(newPage->isEnabled());
    EXPECT_TRUE(newPage->isChecked()) << "disabling keeps the state";
    // Details is chosen again before Preview, so Preview takes the details path rather than the
    // column chooser.
    press(child<QRadioButton>(d, "optFormat_0"));
    press(child<QRadioButton>(d, "optRecords_1"));
    EXPECT_EQ(settings.printRange, 1);
    // No follow-up yet: only Preview asks for one.
    EXPECT_TRUE(opened.empty());

    // Preview accepts and hides the dialog, stores the three choices as "1"/"0" text, and asks for
    // the preview with the dialog as owner.
    press(child<QPushButton>(d, "cmdPrint"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "preview");
    EXPECT_EQ(opened[0].second, d) << "opened over the options";
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stored(ini::kPrintRange), "1");
    EXPECT_EQ(stored(ini::kPrintFormat), "0");
    EXPECT_EQ(stored(ini::kPrintNewPage), "1");
}

TEST_F(PrintOptionsTest, TheListReportGoesToTheColumnChooserAndStoresTheHiddenNewPageState) {
    // The tick is stored while the list format is the default, so the box opens ticked but
    // disabled.
    iniFile.writeIni(ini::kPrintNewPage, "1");
    auto dialog = open();
    press(child<QPushButton>(dialog.get(), "cmdPrint"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "columns");
    EXPECT_EQ(stored(ini::kPrintRange), "0");
    EXPECT_EQ(stored(ini::kPrintFormat), "1");
    // The disabled tick is stored unchanged rather than cleared.
    EXPECT_EQ(stored(ini::kPrintNewPage), "1");
}

TEST_F(PrintOptionsTest, CancelStoresNothingButTheClickedOptionsStayInEffect) {
    // One record is selected, which only changes the text of the second records option.
    auto dialog = open(1);
    press(child<QRadioButton>(dialog.get(), "optRecords_1"));
    press(child<QRadioButton>(dialog.get(), "optFormat_0"));
    press(child<QPushButton>(dialog.get(), "Command1"));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(opened.empty());
    // The test never wrote the INI file and Cancel did not either, so the file does not exist at
    // all.
    EXPECT_FALSE(std::filesystem::exists(iniFile.path()));
    // The settings keep the clicked values because each click wrote them directly.
    EXPECT_EQ(settings.printRange, 1);
    EXPECT_EQ(settings.reportFormat, 0);
}

TEST_F(PrintOptionsTest, AFailingPreviewIsReportedAndTheDialogCloses) {
    // The columns follow-up is left empty; the preview follow-up throws so the error path can be
    // seen.
    PrintOptionsDialog::Next next{{}, [](QWidget*) { throw std::runtime_error("no printer"); }};
    // Details format, so Preview calls the throwing preview follow-up.
    iniFile.writeIni(ini::kPrintFormat, "0");
    PrintOptionsDialog dialog(iniFile, settings, 0, next, reporter);
    dialog.show();
    press(child<QPushButton>(&dialog, "cmdPrint"));
    // The exception is caught and reported once under "Error", with a fixed sentence followed by
    // the exception's own text.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");
    EXPECT_NE(prompts.messages[0].text.find("An error occurred while printing."), std::string::npos);
    EXPECT_NE(prompts.messages[0].text.find("no printer"), std::string::npos);
    EXPECT_FALSE(dialog.isVisible());
}

// --- Select Columns

class PrintColumnsTest : public PrintDialogsTest {
protected:
    std::unique_ptr<PrintColumnsDialog> open() {
        auto dialog = std::make_unique<PrintColumnsDialog>(
            catalogue, iniFile, prompts, reporter, [this](PrintColumnsDialog& chooser) {
                previews.push_back({chooser.columns(), chooser.underlineRows()});
                EXPECT_TRUE(chooser.isVisible()) << "the chooser stays open behind the preview";
            });
        dialog->show();
        return dialog;
    }
    // Suffix _0 is the available list and _1 is the chosen list.
    QListWidget* available(QWidget* d) { return child<QListWidget>(d, "lstFields_0"); }
    QListWidget* chosen(QWidget* d) { return child<QListWidget>(d, "lstFields_1"); }
    // Selects exactly the given rows of a list, the last one current, as Ctrl+clicks would.
    static void select(QListWidget* list, std::initializer_list<int> rows) {
        // Clears first, so that no selection left over from an earlier step survives. The Select
        // flag then adds each row while making it current, so the last row listed ends up current.
        list->clearSelection();
        for (int row : rows)
            list->setCurrentRow(row, QItemSelectionModel::Select);
    }
    // Works for push buttons and the check box alike, through press.
    void click(QWidget* d, const char* name) { press(child<QAbstractButton>(d, name)); }

    // One entry per preview call: the columns and the underline flag.
    std::vector<std::pair<std::vector<std::string>, bool>> previews;
};

TEST_F(PrintColumnsTest, OpensWithItsTextsAndTheFieldsWithoutInsuranceAndPoints) {
    auto dialog = open();
    QWidget* d = dialog.get();
    EXPECT_EQ(d->objectName(), QStringLiteral("frmPrintCols"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Select Columns"));
    EXPECT_EQ(child<QGroupBox>(d, "fraFields")->title(),
              QStringLiteral("Select the Columns for the Printed List Report..."));
    EXPECT_EQ(child<QGroupBox>(d, "fraOther")->title(), QStringLiteral("Other Options"));
    EXPECT_EQ(child<QLabel>(d, "lblAvailable")->text(), QStringLiteral("Available Fields:"));
    EXPECT_EQ(child<QLabel>(d, "lblChosen")->text(), QStringLiteral("Columns for List Report"));
    EXPECT_EQ(child<QLabel>(d, "lblMove")->text(), QStringLiteral("Move"));
    for (QListWidget* list : {available(d), chosen(d)}) {
        EXPECT_EQ(list->toolTip(), QStringLiteral("Hold CTRL to select more than one field"));
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
    EXPECT_EQ(child<QPushButton>(d, "cmdAdd_0")->text(), QStringLiteral("A&dd >>"));
    EXPECT_EQ(child<QPushButton>(d, "cmdAdd_1")->text(), QStringLiteral("<< &Remove"));
    EXPECT_EQ(child<QCheckBox>(d, "chkRowUL")->text(), QStringLiteral("Underline Rows in Report"));
    EXPECT_EQ(child<QCheckBox>(d, "chkRowUL")->toolTip(),
              QStringLiteral("Print a line beneath each row (record)"));
    EXPECT_EQ(child<QPushButton>(d, "cmdPrint")->text(), QStringLiteral("Preview"));
    EXPECT_EQ(child<QPushButton>(d, "Command1")->text(), QStringLiteral("Cancel"));

    QStringList want;
    // The expected list is the catalogue captions in catalogue order, minus Insurance and Points.
    for (const std::string& caption : catalogue.captions()) {
        if (caption != "Insurance" && caption != "Points")
            want << QString::fromLatin1(caption);
    }
    // Fixing the count at 18 means a field added to the catalogue also fails here.
    EXPECT_EQ(want.size(), 18);
    EXPECT_EQ(texts(available(d)), want);
    EXPECT_EQ(chosen(d)->count(), 0);
    EXPECT_FALSE(child<QCheckBox>(d, "chkRowUL")->isChecked());
}

TEST_F(PrintColumnsTest, RemembersTheColumnsInOrderAndShowsThemAgain) {
    auto dialog = open();
    QWidget* d = dialog.get();
    // Rows 4, 0 and 2 are added as 0, 2, 4, in list order.
    select(available(d), {4, 0, 2}); // picked out of order: added top to bottom
    click(d, "cmdAdd_0");
    // Adding copies the fields: the available list still holds all of them afterwards, so its
    // items give the expected texts.
    const QStringList three{available(d)->item(0)->text(), available(d)->item(2)->text(),
                            available(d)->item(4)->text()};
    EXPECT_EQ(texts(chosen(d)), three);
    click(d, "chkRowUL");
    click(d, "cmdPrint");

    const std::string a = three[0].toStdString(), b = three[1].toStdString(), c = three[2].toStdString();
    // Each caption is followed by "~~", including the last; for example, A, B and C are stored as
    // "A~~B~~C~~".
    EXPECT_EQ(stored(ini::kPrintFields), a + "~~" + b + "~~" + c + "~~");
    EXPECT_EQ(stored(ini::kPrintRowUL), "1");
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].first, (std::vector<std::string>{a, b, c}));
    EXPECT_TRUE(previews[0].second);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // A second dialog reading the same INI file restores the columns in their order and the tick.
    auto again = open();
    EXPECT_EQ(texts(chosen(again.get())), three);
    EXPECT_TRUE(child<QCheckBox>(again.get(), "chkRowUL")->isChecked());
}

TEST_F(PrintColumnsTest, ReadsTheRememberedTextLeniently) {
    struct Case {
        const char* text;
        const char* want; // the chosen list, joined by ","
    };
    // Pieces that are not captions are dropped; the others are kept as written, duplicates
    // included. Empty pieces between separators are skipped, and a last piece without a closing
    // "~~" is dropped.
    const Case cases[] = {
        {"Name~~Price~~", "Name"}, // a field name is not a caption
        {"Name~~sales price~~Name~~", "Name,sales price,Name"},
        {"Name~~Loan Am", "Name"}, // cut at the INI value's length: the unfinished piece goes
        {"~~Name~~~~", "Name"},
        {"", ""},
    };
    for (const Case& c : cases) {
        iniFile.writeIni(ini::kPrintFields, c.text);
        auto dialog = open();
        EXPECT_EQ(texts(chosen(dialog.get())).join(QLatin1Char(',')), QLatin1String(c.want)) << c.text;
    }
}

TEST_F(PrintColumnsTest, AddRemoveAndMoveFollowTheListRules) {
    auto dialog = open();
    QWidget* d = dialog.get();
    const QStringList all = texts(available(d));

    // Nothing is current yet, so Add does nothing.
    click(d, "cmdAdd_0");
    EXPECT_EQ(chosen(d)->count(), 0) << "nothing is added without a current field";
    select(available(d), {1});
    click(d, "cmdAdd_0");
    click(d, "cmdAdd_0");
    EXPECT_EQ(texts(chosen(d)), (QStringList{all[1], all[1]})) << "a column may be chosen twice";
    // Calling the handler directly with 2 leaves the chosen list equal to every available field,
    // replacing the two copies added before.
    dialog->onAddClicked(2);
    EXPECT_EQ(texts(chosen(d)), all);

    // Consecutive selected columns all go; the current position then falls back onto the last column.
    const int n = static_cast<int>(all.size());
    // With n rows, the last three are selected. After removal, n-3 rows are left and the current
    // row falls to n-4, the new last row.
    select(chosen(d), {n - 3, n - 2, n - 1});
    click(d, "cmdAdd_1");
    EXPECT_EQ(texts(chosen(d)), all.mid(0, n - 3));
    EXPECT_EQ(chosen(d)->currentRow(), n - 4);
    // Rows 0 and 2 (all[0] and all[2]) go, leaving all[1], all[3], all[4], and so on. Row 2 was
    // current and is still inside the list, so it stays current.
    select(chosen(d), {0, 2});
    click(d, "cmdAdd_1");
    EXPECT_EQ(texts(chosen(d)).mid(0, 2), (QStringList{all[1], all[3]}));
    EXPECT_EQ(chosen(d)->currentRow(), 2) << "a position still inside the list stays";

    // Moving: the current column trades places with its neighbour and stays current.
    select(chosen(d), {1});
    // _0 moves the current column up. all[3] at row 1 trades places with all[1] and stays current
    // at row 0.
    click(d, "cmdScroll_0");
    EXPECT_EQ(texts(chosen(d)).mid(0, 2), (QStringList{all[3], all[1]}));
    EXPECT_EQ(chosen(d)->currentRow(), 0);
    click(d, "cmdScroll_0");
    EXPECT_EQ(chosen(d)->item(0)->text(), all[3]) << "nothing above the top";
    // _1 moves it down twice: [all[3], all[1], all[4]] becomes [all[1], all[3], all[4]] and then
    // [all[1], all[4], all[3]], with all[3] current at row 2.
    click(d, "cmdScroll_1");
    click(d, "cmdScroll_1");
    EXPECT_EQ(texts(chosen(d)).mid(0, 3), (QStringList{all[1], all[4], all[3]}));
    EXPECT_EQ(chosen(d)->currentRow(), 2);
    select(chosen(d), {chosen(d)->count() - 1});
    const QStringList before = texts(chosen(d));
    click(d, "cmdScroll_1");
    EXPECT_EQ(texts(chosen(d)), before) << "nothing below the bottom";

    // Called with 3, the handler empties the chosen list. Remove and move-down on an empty list
    // then do nothing and show no message.
    dialog->onAddClicked(3);
    EXPECT_EQ(chosen(d)->count(), 0);
    click(d, "cmdAdd_1");
    click(d, "cmdScroll_1");
    EXPECT_EQ(chosen(d)->count(), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PrintColumnsTest, DoubleClickAddsAnAvailableFieldAndTakesOutAChosenColumn) {
    auto dialog = open();
    QWidget* d = dialog.get();
    // A single click comes before the double click, as it does with a real mouse, so the row is
    // current when the double click arrives.
    auto doubleClick = [](QListWidget* list, int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // Available rows 2 and then 0 are appended in that order. Double-clicking chosen row 0 then
    // removes that column only.
    doubleClick(available(d), 2);
    doubleClick(available(d), 0);
    EXPECT_EQ(texts(chosen(d)), (QStringList{available(d)->item(2)->text(), available(d)->item(0)->text()}));
    doubleClick(chosen(d), 0);
    EXPECT_EQ(texts(chosen(d)), QStringList{available(d)->item(0)->text()});
}

TEST_F(PrintColumnsTest, PreviewWithoutColumnsAsksForThemAndStoresNothing) {
    // A stored tick, so the check that the fields key stays "(missing)" shows that nothing is
    // written on this path.
    iniFile.writeIni(ini::kPrintRowUL, "1");
    for (rova::Answer answer : {rova::Answer::Yes, rova::Answer::No}) {
        auto dialog = open();
        // The answer is queued before the click that raises the question.
        prompts.answer(answer);
        click(dialog.get(), "cmdPrint");
        ASSERT_FALSE(prompts.messages.empty());
        const rova::Message& m = prompts.messages.back();
        EXPECT_EQ(m.title, "Field Not Selected");
        EXPECT_EQ(m.text, "Please select field(s) to print");
        EXPECT_EQ(m.buttons, rova::Buttons::YesNo);
        EXPECT_EQ(m.icon, rova::Icon::Question);
        // Yes and No both return to the open chooser, with no preview and nothing stored.
        EXPECT_TRUE(dialog->isVisible()) << "either answer goes back to the chooser";
        EXPECT_TRUE(previews.empty());
        EXPECT_EQ(stored(ini::kPrintFields), "(missing)");
    }
}

TEST_F(PrintColumnsTest, CancelStoresNothing) {
    auto dialog = open();
    select(available(dialog.get()), {0});
    click(dialog.get(), "cmdAdd_0");
    click(dialog.get(), "chkRowUL");
    // Columns and the tick were changed before Cancel, and still nothing is written and no preview
    // is asked for.
    click(dialog.get(), "Command1");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(previews.empty());
    EXPECT_FALSE(std::filesystem::exists(iniFile.path()));
}

} // namespace
