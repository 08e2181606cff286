// The export and import dialogs driven through their object names with scripted prompts: the field
// lists, the remembered choices, the refusals, the files they write and read, and the main window's
// menu commands around them.
#include "app/export_dialog.h"
#include "app/import_dialog.h"
#include "common/failing_writer.h"
#include "main_fixture.h"
#include "support/error_report.h"
#include "support/ini_file.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

using app::ExchangeContext;
using app::ExportDialog;
using app::ImportDialog;

// Finds a named child and records a test failure naming it when there is none. The pointer is
// returned either way.
template <class T> T* child(QWidget* dialog, const char* name) {
    T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void clickIn(QWidget* dialog, const char* name) {
    child<QPushButton>(dialog, name)->click();
}

// The texts of a list's entries, top to bottom.
QStringList entries(QWidget* dialog, const char* list) {
    QStringList out;
    auto* widget = child<QListWidget>(dialog, list);
    for (int i = 0; i < widget->count(); ++i)
        out << widget->item(i)->text();
    return out;
}

// Selects the rows of a list (the first of them current).
void pick(QWidget* dialog, const char* list, std::initializer_list<int> rows) {
    // Each setCurrentRow moves the current entry, so the last row given ends current. The first
    // call also clears any earlier selection, and later ones add to it.
    auto* widget = child<QListWidget>(dialog, list);
    widget->clearSelection();
    bool first = true;
    for (const int row : rows) {
        widget->setCurrentRow(row, first ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
        first = false;
    }
}

// A click on the entry, then a double-click, as the mouse gives them.
void doubleClick(QListWidget* list, int row) {
    QCoreApplication::processEvents(); // the list lays its entries out
    list->scrollToItem(list->item(row));
    // The point is the centre of the entry's rectangle in the viewport, taken after scrolling the
    // entry into view so the click lands on it.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // The single click comes first, as a real double-click arrives after a press and release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Chooses the given entries of the available list, in order, one Add at a time.
void choose(QWidget* dialog, std::initializer_list<const char*> captions) {
    // Each caption gets its own Add, so the chosen list follows the order of the captions given
    // rather than the available list's order. Each caption must match exactly one entry.
    auto* available = child<QListWidget>(dialog, "lstFields_0");
    for (const char* caption : captions) {
        const auto found = available->findItems(QString::fromLatin1(caption), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption;
        available->setCurrentItem(found.front(), QItemSelectionModel::ClearAndSelect);
        clickIn(dialog, "cmdAdd_0");
    }
}

// A key that is not set reads as <missing>, telling it apart from a key set to an empty value.
std::string iniValue(const support::IniFile& ini, const support::IniSetting& setting) {
    return ini.readIni(setting.section, setting.key, "<missing>");
}

class ExchangeDialogs : public QtAppTest {
protected:
    // Members are built in declaration order, so catalogue, dir and prompts exist before loans,
    // ini and reporter use them. The clock is pinned to the epoch so every read of the time gives
    // the same value.
    ExchangeDialogs()
        : loans(store::makeLoanTable(catalogue.loanFields())), ini(dir / "tallyrateplus.ini", prompts),
          reporter(env, prompts) {
        env.dataFolder = dir.path();
        env.now = [] { return std::chrono::local_seconds{}; };
    }

    // Records as the main window holds them: deleted ones hidden, in key order.
    void addLoans(const std::vector<LoanRec>& records) {
        // Each record keeps the REC_ID and STATUS given, so a test can add one with another status
        // and see how the filter treats it.
        for (const LoanRec& r : records) {
            loans.addNew();
            (void)loans.setValue("REC_ID", r.recId);
            (void)loans.setValue("STATUS", r.status);
            (void)loans.setValue("Key", store::makeKey(r.name));
            (void)loans.setValue("Name", r.name);
            for (const auto& [field, value] : r.more)
                (void)loans.setValue(field, value);
            (void)loans.update();
        }
        (void)loans.setFilter(store::kRecordFilter);
        (void)loans.setSort(store::kListOrder);
    }

    // The dialogs work on the fixture's own table, ini file, prompts, reporter and writer, so a
    // test can inspect each after the dialog closes.
    ExchangeContext context() { return {loans, catalogue, ini, prompts, reporter, writer}; }

    // The names of the visible records, in key order.
    std::vector<std::string> names() {
        (void)loans.setSort(store::kListOrder);
        std::vector<std::string> out;
        for (loans.moveFirst(); !loans.eof(); loans.moveNext())
            out.push_back(loans.value(std::string_view("Name")));
        return out;
    }

    std::string field(const std::string& name, const char* field) {
        // Looks the record up by the key makeKey gives its name, the same key addLoans stored.
        loans.moveFirst();
        EXPECT_TRUE(loans.findValue("Key", store::makeKey(name))) << name;
        return loans.value(std::string_view(field));
    }

    TempDir dir;
    Environment env;
    ScriptedPrompts prompts;
    exchange::FieldCatalogue catalogue;
    store::CdbTable loans;
    support::IniFile ini;
    support::ErrorReporter reporter;
    FailingWriter writer;
};

// --- The field lists (the same in both dialogs).

TEST_F(ExchangeDialogs, FieldListsAddRemoveAllNoneAndMove) {
    ExportDialog dialog(context(), {});
    dialog.show();
    // Twenty fields are available to choose from.
    EXPECT_EQ(entries(&dialog, "lstFields_0").size(), 20);
    EXPECT_EQ(child<QListWidget>(&dialog, "lstFields_0")->toolTip(),
              QStringLiteral("Hold CTRL to select more than one field"));

    // Add takes the selected entries top to bottom, whatever order they were picked in, and may take
    // an entry twice.
    pick(&dialog, "lstFields_0", {4, 0, 1});
    // Rows 0, 1 and 4 (Name, Sales Price, Loan Amt) are added top to bottom although row 4 was
    // picked first. Adding row 0 again appends a second Name.
    clickIn(&dialog, "cmdAdd_0");
    pick(&dialog, "lstFields_0", {0});
    clickIn(&dialog, "cmdAdd_0");
    EXPECT_EQ(entries(&dialog, "lstFields_1"),
              (QStringList{QStringLiteral("Name"), QStringLiteral("Sales Price"), QStringLiteral("Loan Amt"),
                           QStringLiteral("Name")}));

    // Moving: the current entry swaps with its neighbour and stays current; nothing at the ends.
    auto* chosen = child<QListWidget>(&dialog, "lstFields_1");
    // Loan Amt at row 2 moves up to 1, then to 0. The third click, at the top, changes nothing.
    pick(&dialog, "lstFields_1", {2});
    clickIn(&dialog, "cmdScroll_0");
    clickIn(&dialog, "cmdScroll_0");
    clickIn(&dialog, "cmdScroll_0");
    EXPECT_EQ(entries(&dialog, "lstFields_1").front(), QStringLiteral("Loan Amt"));
    EXPECT_EQ(chosen->currentRow(), 0);
    // Row 3 is the last, so moving down does nothing and it stays current.
    pick(&dialog, "lstFields_1", {3});
    clickIn(&dialog, "cmdScroll_1");
    EXPECT_EQ(chosen->currentRow(), 3);
    EXPECT_EQ(entries(&dialog, "lstFields_1"),
              (QStringList{QStringLiteral("Loan Amt"), QStringLiteral("Name"), QStringLiteral("Sales Price"),
                           QStringLiteral("Name")}));

    // Remove takes consecutive selected entries; a current position past the end selects the last one.
    pick(&dialog, "lstFields_1", {3, 2});
    clickIn(&dialog, "cmdAdd_1");
    EXPECT_EQ(entries(&dialog, "lstFields_1"),
              (QStringList{QStringLiteral("Loan Amt"), QStringLiteral("Name")}));
    EXPECT_EQ(chosen->currentRow(), 1);
    EXPECT_TRUE(chosen->item(1)->isSelected());

    // Double-clicking runs the list's own button.
    doubleClick(chosen, 0);
    EXPECT_EQ(entries(&dialog, "lstFields_1"), QStringList{QStringLiteral("Name")});
    auto* available = child<QListWidget>(&dialog, "lstFields_0");
    doubleClick(available, 16);
    EXPECT_EQ(entries(&dialog, "lstFields_1").back(), QStringLiteral("Note"));

    // All replaces the chosen list with every available field rather than appending, since the
    // result equals the available list. None empties it.
    clickIn(&dialog, "cmdAdd_2");
    EXPECT_EQ(entries(&dialog, "lstFields_1"), entries(&dialog, "lstFields_0"));
    clickIn(&dialog, "cmdAdd_3");
    EXPECT_TRUE(entries(&dialog, "lstFields_1").isEmpty());
    // Without a current entry Add and the move buttons do nothing.
    available->setCurrentRow(-1);
    clickIn(&dialog, "cmdAdd_0");
    clickIn(&dialog, "cmdScroll_1");
    EXPECT_TRUE(entries(&dialog, "lstFields_1").isEmpty());
}

// --- Export.

TEST_F(ExchangeDialogs, FormsCarryTheirCaptions) {
    // An & marks the keyboard mnemonic letter, and the compared text includes it.
    const std::vector<std::pair<const char*, const char*>> shared = {{"lblFields_0", "Available Fields:"},
                                                                     {"cmdAdd_0", "A&dd >>"},
                                                                     {"cmdAdd_1", "<< &Remove"},
                                                                     {"cmdAdd_2", "&All >>"},
                                                                     {"cmdAdd_3", "<< &None"},
                                                                     {"lblMove", "Move"},
                                                                     {"lblDelim", "Field Delimiter:"},
                                                                     {"optDL_0", "Comma"},
                                                                     {"optDL_1", "Tab"},
                                                                     {"cmdCancel", "&Cancel"},
                                                                     {"lblNum", "none"}};
    const std::vector<std::pair<const char*, const char*>> exportOnly = {
        {"fraRecords", "Records to Export"},
        {"optRecords_0", "Export ALL Records"},
        {"fraFormat", "Export File Format"},
        {"optDL_2", "Custom"},
        {"lblFields_1", "Field Order In File to Export:"},
        {"fraFile", "Select directory and filename for exported file"},
        {"cmdGetDir", "Select File..."},
        {"lblFilenameCaption", "Filename:"},
        {"cmdExport", "&Export"},
        {"lblNumCaption", "Records Exported:"}};
    const std::vector<std::pair<const char*, const char*>> importOnly = {
        {"fraFile", "Import File Name"},
        {"cmdFileName", "Select File..."},
        {"lblFileCaption", "Filename:"},
        {"lblFile", "No file selected"},
        {"chkHeader", "First row is header information, do not import"},
        {"lblSampleCaption", "Sample Line:"},
        {"lblSample", "No file selected"},
        {"fraFormat", "Import File Format"},
        {"lblFields_1", "Field Order In File to Import:"},
        {"cmdImport", "&Import"},
        {"lblNumCaption", "Records Imported:"}};
    // The caption a control shows: a frame's title, a button's or label's text.
    const auto caption = [](QWidget* dialog, const char* name) {
        QWidget* widget = child<QWidget>(dialog, name);
        // A group box is tried first, then any button, then a label. Any other widget yields an
        // empty caption, which fails the comparison.
        if (auto* frame = qobject_cast<QGroupBox*>(widget))
            return frame->title();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text();
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->text();
        return QString();
    };
    ExportDialog exporting(context(), {});
    ImportDialog importing(context());
    // Each dialog is checked against its own captions and the shared ones. In both dialogs both
    // lists need extended selection, the chosen list the tooltip, and the dialog must be modal.
    for (QWidget* dialog : {static_cast<QWidget*>(&exporting), static_cast<QWidget*>(&importing)}) {
        for (const auto& [name, text] : dialog == &exporting ? exportOnly : importOnly)
            EXPECT_EQ(caption(dialog, name), QString::fromLatin1(text)) << name;
        for (const auto& [name, text] : shared)
            EXPECT_EQ(caption(dialog, name), QString::fromLatin1(text)) << name;
        for (const char* list : {"lstFields_0", "lstFields_1"})
            EXPECT_EQ(child<QListWidget>(dialog, list)->selectionMode(),
                      QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(child<QListWidget>(dialog, "lstFields_1")->toolTip(),
                  QStringLiteral("Hold CTRL to select more than one field"));
        EXPECT_TRUE(dialog->isModal());
    }
}

TEST_F(ExchangeDialogs, ExportRemembersItsChoicesAndReopensWithThem) {
    addLoans({{"0x00A10001", "0x0000", "Adams"}, {"0x00A10002", "0x0000", "Baker"}});
    {
        // The dialog is given the keys of the selected records, and the Selected Records option
        // counts them: 2 here.
        ExportDialog dialog(context(), {"adams", "baker"});
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export Data"));
        EXPECT_EQ(child<QLabel>(&dialog, "lblFilename")->text(), QStringLiteral("No Filename Selected"));
        EXPECT_TRUE(child<QRadioButton>(&dialog, "optRecords_0")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(&dialog, "optDL_0")->isChecked());
        EXPECT_EQ(child<QRadioButton>(&dialog, "optRecords_1")->text(),
                  QStringLiteral("Export 2 Selected Records"));
        // The count label stays hidden until an export has run.
        EXPECT_FALSE(child<QLabel>(&dialog, "lblNum")->isVisible());

        prompts.choosePath(dir / "out.txt");
        // Choosing the path only records it. The existing-file question is put by the dialog at
        // export time, as the refusal test shows.
        clickIn(&dialog, "cmdGetDir");
        ASSERT_EQ(prompts.fileRequests.size(), 1u);
        EXPECT_FALSE(prompts.fileRequests[0].confirmOverwrite) << "the dialog asks itself";
        choose(&dialog, {"Name", "Sales Price"});
        child<QRadioButton>(&dialog, "optRecords_1")->setChecked(true);
        // Typing a delimiter chooses Custom.
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtDelim"), QStringLiteral(";;"));
        EXPECT_TRUE(child<QRadioButton>(&dialog, "optDL_2")->isChecked());
        // A completed export reports it, hides the dialog and leaves the record count in lblNum.
        clickIn(&dialog, "cmdExport");
        EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Export Complete"});
        EXPECT_EQ(prompts.messages.back().title, "Export");
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(child<QLabel>(&dialog, "lblNum")->text(), QStringLiteral("2"));
    }
    EXPECT_EQ(iniValue(ini, support::ini::kExportFile), (dir / "out.txt").string());
    // Each field is followed by ~~, the last one included. Range 1 and delimiter 2 are the indices
    // of the Selected Records and Custom options.
    EXPECT_EQ(iniValue(ini, support::ini::kExportFields), "Name~~Sales Price~~");
    EXPECT_EQ(iniValue(ini, support::ini::kExportRange), "1");
    EXPECT_EQ(iniValue(ini, support::ini::kExportDelim), "2");
    EXPECT_EQ(iniValue(ini, support::ini::kExportDelimCustom), ";;");

    // A second dialog reads every choice back. Its Selected Records caption counts the keys passed
    // in now, one, not the two of before.
    ExportDialog again(context(), {"baker"});
    EXPECT_EQ(child<QLabel>(&again, "lblFilename")->text(),
              QString::fromStdString((dir / "out.txt").string()));
    EXPECT_EQ(entries(&again, "lstFields_1"),
              (QStringList{QStringLiteral("Name"), QStringLiteral("Sales Price")}));
    EXPECT_TRUE(child<QRadioButton>(&again, "optRecords_1")->isChecked());
    EXPECT_EQ(child<QRadioButton>(&again, "optRecords_1")->text(),
              QStringLiteral("Export 1 Selected Records"));
    EXPECT_TRUE(child<QRadioButton>(&again, "optDL_2")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&again, "txtDelim")->text(), QStringLiteral(";;"));
}

TEST_F(ExchangeDialogs, ExportWritesTheSelectionInListOrderOrEveryRecordInTableOrder) {
    // Gone carries STATUS 0x0002, and the filter set in addLoans leaves it out of the all-records
    // output.
    addLoans({{"0x00A10001", "0x0000", "Adams", {{"Price", "100.00"}}},
              {"0x00A10002", "0x0002", "Gone"},
              {"0x00A10003", "0x0000", "Baker, Jr", {{"Price", "200.00"}}},
              {"0x00A10004", "0x0000", "Clark \"C\"", {{"Price", "300.00"}}}});
    struct Case {
        bool selected;
        const char* expected;
    };
    // Each line is captions or fields, each followed by a comma and ended by CRLF. A value with a
    // comma or quote is quoted with its quotes doubled. Selected records follow the order of the
    // keys given, Clark before Adams. All records follow key order.
    const Case cases[] = {
        {true, "Name,Sales Price,\r\n\"Clark \"\"C\"\"\",300.00,\r\nAdams,100.00,\r\n"},
        {false,
         "Name,Sales Price,\r\nAdams,100.00,\r\n\"Baker, Jr\",200.00,\r\n\"Clark \"\"C\"\"\",300.00,\r\n"},
    };
    for (const Case& c : cases) {
        const auto out = dir / (c.selected ? "selected.csv" : "all.csv");
        ExportDialog dialog(context(), {"clark \"c\"", "adams"});
        dialog.show();
        prompts.choosePath(out);
        clickIn(&dialog, "cmdGetDir");
        clickIn(&dialog, "cmdAdd_3"); // the fields remembered from the case before
        choose(&dialog, {"Name", "Sales Price"});
        // Both passes give the dialog Clark and Adams as the selection. The option decides which
        // set is written.
        child<QRadioButton>(&dialog, c.selected ? "optRecords_1" : "optRecords_0")->setChecked(true);
        clickIn(&dialog, "cmdExport");
        EXPECT_EQ(readFile(out), c.expected) << c.selected;
    }
}

TEST_F(ExchangeDialogs, ExportRefusalsAndTheOverwriteQuestion) {
    addLoans({{"0x00A10001", "0x0000", "Adams"}});
    const auto out = dir / "out.csv";
    writeFile(out, "earlier");
    ExportDialog dialog(context(), {"adams"});
    dialog.show();

    // The first two refusals show Yes and No; either answer goes back to the dialog.
    prompts.answer(Answer::Yes);
    // With no file chosen yet, the first refusal is answered Yes. The next, for no fields, is
    // answered No. Both return to the dialog.
    clickIn(&dialog, "cmdExport");
    prompts.choosePath(out);
    clickIn(&dialog, "cmdGetDir");
    prompts.answer(Answer::No);
    clickIn(&dialog, "cmdExport");
    // Name is chosen so the next refusal concerns only the delimiter.
    choose(&dialog, {"Name"});
    child<QRadioButton>(&dialog, "optDL_2")->setChecked(true);
    clickIn(&dialog, "cmdExport"); // a custom delimiter that is empty
    child<QRadioButton>(&dialog, "optDL_0")->setChecked(true);
    // With Comma back and out.csv already present, the overwrite question comes and is answered
    // No.
    prompts.answer(Answer::No);
    clickIn(&dialog, "cmdExport");
    ASSERT_EQ(prompts.messages.size(), 4u);
    const std::pair<const char*, const char*> shown[] = {
        {"File Not Selected", "Please select a filename"},
        {"Field Not Selected", "Please select a field to export"},
        {"Field Delimiter Missing", "Please type the custom field delimiter, or choose Comma or Tab."},
        {"File Exists", "The filename already exists.  Would you like to overwrite the current file?"}};
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        EXPECT_EQ(prompts.messages[i].title, shown[i].first);
        EXPECT_EQ(prompts.messages[i].text, shown[i].second);
    }
    EXPECT_EQ(prompts.messages[3].buttons, Buttons::YesNo);
    // No: nothing written and nothing remembered; the dialog stays.
    EXPECT_EQ(readFile(out), "earlier");
    EXPECT_EQ(iniValue(ini, support::ini::kExportFile), "<missing>");
    EXPECT_TRUE(dialog.isVisible());

    prompts.answer(Answer::Yes);
    clickIn(&dialog, "cmdExport");
    // Yes writes the header and the single record with the default comma.
    EXPECT_EQ(readFile(out), "Name,\r\nAdams,\r\n");
}

TEST_F(ExchangeDialogs, AFileThatCannotBeWrittenKeepsTheDialogAndTheEarlierFile) {
    addLoans({{"0x00A10001", "0x0000", "Adams"}});
    const auto out = dir / "out.csv";
    writeFile(out, "earlier");
    // The writer takes three bytes and then fails as a full disk would. The earlier content must
    // survive.
    writer.failAt = FailingWriter::FailAt::Write;
    writer.room = 3; // the disk fills part-way
    ExportDialog dialog(context(), {"adams"});
    dialog.show();
    prompts.choosePath(out);
    clickIn(&dialog, "cmdGetDir");
    choose(&dialog, {"Name"});
    prompts.answer(Answer::Yes);
    clickIn(&dialog, "cmdExport");
    // Message 0 is the File Exists question answered Yes, and message 1 is the error.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].title, "File Open Error");
    EXPECT_EQ(prompts.messages[1].text,
              "The filename could not be created.  Please make sure the filename is valid.");
    EXPECT_EQ(prompts.messages[1].icon, Icon::Exclamation);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(readFile(out), "earlier");
    // Exactly two entries in the folder means the failed write left no extra file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no scrap left";
}

// --- Import.

TEST_F(ExchangeDialogs, ImportRefusesWithoutAFileFieldsOrName) {
    writeFile(dir / "in.csv", "Smith,1\r\n");
    // A folder with a .csv name does not count as a valid file.
    std::filesystem::create_directory(dir / "folder.csv");
    struct Case {
        std::optional<std::filesystem::path> file;
        std::vector<const char*> fields;
        const char* title;
        const char* text;
    };
    // Each case is refused before any record is read: no file, a folder, no fields, and fields
    // without Name.
    const Case cases[] = {
        {std::nullopt, {"Name"}, "Bad File Selection", "A valid file has not been selected"},
        {dir / "folder.csv", {"Name"}, "Bad File Selection", "A valid file has not been selected"},
        {dir / "in.csv", {}, "No Fields Selected", "A list of fields has not been selected"},
        {dir / "in.csv",
         {"IGNORE this field", "Sales Price"},
         "Required Field",
         "The Name field must be one of the fields imported.  Please check the fields to be imported and try "
         "again."},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh dialog and an empty message list, and checks the last message
        // shown.
        prompts.messages.clear();
        ImportDialog dialog(context());
        dialog.show();
        if (c.file) {
            prompts.choosePath(*c.file);
            clickIn(&dialog, "cmdFileName");
        }
        for (const char* caption : c.fields)
            choose(&dialog, {caption});
        clickIn(&dialog, "cmdImport");
        ASSERT_FALSE(prompts.messages.empty()) << c.title;
        EXPECT_EQ(prompts.messages.back().title, c.title);
        EXPECT_EQ(prompts.messages.back().text, c.text);
        EXPECT_EQ(prompts.messages.back().icon, Icon::Exclamation);
        // The import button is still visible, so the dialog stays usable, and no record was added.
        EXPECT_TRUE(child<QPushButton>(&dialog, "cmdImport")->isVisible());
        EXPECT_EQ(loans.recordCount(), 0u);
    }
}

TEST_F(ExchangeDialogs, SelectFileShowsTheSampleLineOrForgetsTheFile) {
    // The file starts with a UTF-8 byte-order mark ahead of its header line.
    writeFile(dir / "in.csv", "\xEF\xBB\xBFName,Price\r\nSmith,1\r\n");
    ImportDialog dialog(context());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import Data"));
    EXPECT_EQ(child<QLabel>(&dialog, "lblSample")->text(), QStringLiteral("No file selected"));
    // The available import fields begin with the entry that maps a column to nothing.
    EXPECT_EQ(entries(&dialog, "lstFields_0").front(), QStringLiteral("IGNORE this field"));

    prompts.choosePath(dir / "in.csv");
    clickIn(&dialog, "cmdFileName");
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, "File to Import");
    EXPECT_EQ(prompts.fileRequests[0].filter, "Delimited Text (*.csv *.txt *.CSV *.TXT);;All files (*)");
    EXPECT_EQ(child<QLabel>(&dialog, "lblFile")->text(), QString::fromStdString((dir / "in.csv").string()));
    EXPECT_EQ(child<QLabel>(&dialog, "lblSample")->text(), QStringLiteral("Name,Price"))
        << "the mark is dropped";

    // The next choice starts in the file's folder; a file that is not there is refused.
    prompts.choosePath(dir / "missing.csv");
    clickIn(&dialog, "cmdFileName");
    // The second request opens in the folder of the file chosen before.
    EXPECT_EQ(prompts.fileRequests[1].startFolder, dir.path());
    // A file that is not there is refused with a message, and both the file label and the sample
    // label are cleared.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"A valid file has not been selected"});
    EXPECT_TRUE(child<QLabel>(&dialog, "lblFile")->text().isEmpty());
    EXPECT_TRUE(child<QLabel>(&dialog, "lblSample")->text().isEmpty());

    prompts.choosePath(dir / "in.csv");
    clickIn(&dialog, "cmdFileName");
    // Choosing the file again and then cancelling the next choice forgets it. The sample empties
    // and the import is refused for having no file.
    prompts.choosePath(std::nullopt);
    clickIn(&dialog, "cmdFileName");
    EXPECT_TRUE(child<QLabel>(&dialog, "lblSample")->text().isEmpty()) << "cancelled";
    choose(&dialog, {"Name"});
    clickIn(&dialog, "cmdImport");
    EXPECT_EQ(prompts.messages.back().title, "Bad File Selection");
}

TEST_F(ExchangeDialogs, ImportAddsUniqueRecordsSkipsTheHeaderAndRemembersItsChoices) {
    // Smith already exists, with a price of 1.00.
    addLoans({{"0x00A10001", "0x0000", "Smith", {{"Price", "1.00"}}}});
    // Tab-delimited rows: a header, Smith with price 250000 (Junk is the ignored column), a blank
    // line, a quoted name with no price, and a 60-character name with price 5.
    writeFile(dir / "in.txt", "Name\tJunk\tPrice\r\n"
                              "Smith\tx\t250000\r\n"
                              "\r\n"
                              "\"Quoted\"\ty\r\n" +
                                  std::string(60, 'L') + "\tz\t5\r\n");
    {
        ImportDialog dialog(context());
        dialog.show();
        prompts.choosePath(dir / "in.txt");
        clickIn(&dialog, "cmdFileName");
        // Fields map to columns in order: Name, then the Junk column ignored, then Sales Price.
        choose(&dialog, {"Name", "IGNORE this field", "Sales Price"});
        child<QCheckBox>(&dialog, "chkHeader")->setChecked(true);
        child<QRadioButton>(&dialog, "optDL_1")->setChecked(true);
        clickIn(&dialog, "cmdImport");
        EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Import Complete"});
        EXPECT_EQ(prompts.messages.back().title, "Import");
        // Three records result, Smith #2, the quoted name and the shortened one. The header and
        // the blank line add none.
        EXPECT_EQ(dialog.imported(), 3u);
        EXPECT_EQ(child<QLabel>(&dialog, "lblNum")->text(), QStringLiteral("3"));
        // After an import the import and file buttons are hidden and the dialog closes.
        EXPECT_FALSE(child<QPushButton>(&dialog, "cmdImport")->isVisibleTo(&dialog));
        EXPECT_FALSE(child<QPushButton>(&dialog, "cmdFileName")->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.isVisible());
    }
    // The header is skipped, a blank line adds nothing, a taken name is numbered, a name is cut to its
    // width before it is made unique, and tab-delimited quotes are ordinary characters.
    EXPECT_EQ(names(), (std::vector<std::string>{"\"Quoted\"", std::string(50, 'L'), "Smith", "Smith #2"}));
    // The imported Smith became Smith #2 with the file's price, REC_ID 0x00000000 and STATUS
    // 0x0008. The existing Smith keeps 1.00, because import only adds.
    EXPECT_EQ(field("Smith #2", "Price"), "250000");
    EXPECT_EQ(field("Smith #2", "REC_ID"), "0x00000000");
    EXPECT_EQ(field("Smith #2", "STATUS"), "0x0008");
    EXPECT_EQ(field("Smith", "Price"), "1.00");

    EXPECT_EQ(iniValue(ini, support::ini::kImportFile), (dir / "in.txt").string());
    EXPECT_EQ(iniValue(ini, support::ini::kImportFields), "Name~~IGNORE this field~~Sales Price~~");
    EXPECT_EQ(iniValue(ini, support::ini::kImportHeaderRow), "1");
    // The file, fields and header choice are read back. The sample is not, as it is read only when
    // a file is chosen.
    ImportDialog again(context());
    EXPECT_EQ(child<QLabel>(&again, "lblFile")->text(), QString::fromStdString((dir / "in.txt").string()));
    EXPECT_EQ(child<QLabel>(&again, "lblSample")->text(), QStringLiteral("No file selected"));
    EXPECT_EQ(entries(&again, "lstFields_1"),
              (QStringList{QStringLiteral("Name"), QStringLiteral("IGNORE this field"),
                           QStringLiteral("Sales Price")}));
    EXPECT_TRUE(child<QCheckBox>(&again, "chkHeader")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&again, "optDL_0")->isChecked()) << "the delimiter is not remembered";
}

// A UTF-8 file with characters the loan file cannot hold: the user is told how many became "?".
TEST_F(ExchangeDialogs, ImportSaysHowManyCharactersBecameQuestionMarks) {
    // The message's count of 2 matches the two ? in the stored name. The other characters are
    // stored as they are.
    writeFile(dir / "in.csv", "\xC5\x81\xC3\xB3"
                              "d\xC5\xBA,1\r\n");
    ImportDialog dialog(context());
    dialog.show();
    prompts.choosePath(dir / "in.csv");
    clickIn(&dialog, "cmdFileName");
    choose(&dialog, {"Name", "Sales Price"});
    clickIn(&dialog, "cmdImport");
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{
                                   "2 characters of the file cannot be kept in the loan file, which holds "
                                   "Windows-1252 text for the handheld: they were imported as \"?\".",
                                   "Import Complete"}));
    EXPECT_EQ(names(), std::vector<std::string>{"?\xF3"
                                                "d?"});
}

TEST_F(ExchangeDialogs, ALineThatCannotBeReadStopsTheImportKeepingTheRecordsBefore) {
    writeFile(dir / "in.csv", "Adams,1\r\n\"Baker,2\r\nClark,3\r\n");
    ImportDialog dialog(context());
    dialog.show();
    prompts.choosePath(dir / "in.csv");
    clickIn(&dialog, "cmdFileName");
    choose(&dialog, {"Name"});
    clickIn(&dialog, "cmdImport");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");
    EXPECT_NE(prompts.messages[0].text.find("An error occurred while importing data."), std::string::npos)
        << prompts.messages[0].text;
    EXPECT_NE(prompts.messages[0].text.find("Line 2"), std::string::npos);
    // The error closes the dialog, and imported() counts only Adams.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(names(), std::vector<std::string>{"Adams"});
    EXPECT_EQ(dialog.imported(), 1u);
}

// --- The main window's menu commands.

class MainExchange : public MainFixture {
protected:
    // Starts the window on the given records and clears the start-up messages so each test sees
    // only its own.
    void startWith(const std::vector<LoanRec>& records) {
        writeLoans(records);
        ASSERT_EQ(start(), app::Main::StartResult::Running);
        prompts.messages.clear();
    }
};

TEST_F(MainExchange, ExportNeedsASelectionAndShowsTheCurrentRecordAgainAfterwards) {
    startWith({{"0x00A10001", "0x0000", "Adams"},
               {"0x00A10002", "0x0000", "Baker"},
               {"0x00A10003", "0x0000", "Clark"}});
    // With nothing selected, Export refuses with a message before any dialog opens.
    list()->selectionModel()->clearSelection();
    find<QAction>("mnuExport")->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Unable to Export");
    EXPECT_EQ(prompts.messages[0].text,
              "No records were selected.  Please select one or more records to export.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog opened";

    // Clark and Adams selected, Adams the current entry: the export writes them in list order.
    select(2);
    select(0, QItemSelectionModel::Select);
    const auto out = dir / "selected.csv";
    QString caption;
    // The dialog is driven inside onNextModal while it is modal. Its Selected Records caption
    // counts the two selected rows.
    onNextModal([&](QWidget* dialog) {
        caption = child<QRadioButton>(dialog, "optRecords_1")->text();
        child<QRadioButton>(dialog, "optRecords_1")->setChecked(true);
        prompts.choosePath(out);
        clickIn(dialog, "cmdGetDir");
        choose(dialog, {"Name"});
        clickIn(dialog, "cmdExport");
    });
    find<QAction>("mnuExport")->trigger();
    EXPECT_EQ(caption, QStringLiteral("Export 2 Selected Records"));
    // The rows come in list order, Adams before Clark, whatever order they were selected in.
    EXPECT_EQ(readFile(out), "Name,\r\nAdams,\r\nClark,\r\n");
    // The selection and the shown record both survive the export.
    EXPECT_EQ(list()->selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(text("txtName"), QStringLiteral("Adams"));
    // The table's cursor is back on the shown record, so a copy takes that one.
    find<QAction>("mnuCopy")->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Tallyrate: Adams\r\n")));
}

TEST_F(MainExchange, ImportListsTheNewRecordsUnderUniqueNamesAndSavesThem) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    // Smith in the file collides with the existing Smith and becomes Smith #2. Jones is new.
    writeFile(dir / "in.csv", "Smith,5\r\nJones,6\r\n");
    onNextModal([&](QWidget* dialog) {
        prompts.choosePath(dir / "in.csv");
        clickIn(dialog, "cmdFileName");
        choose(dialog, {"Name", "Sales Price"});
        clickIn(dialog, "cmdImport");
    });
    find<QAction>("mnuImport")->trigger();
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Import Complete"});
    // The list shows the imported records at once, in key order, and the records panel counts
    // three.
    EXPECT_EQ(listed(),
              (QStringList{QStringLiteral("Jones"), QStringLiteral("Smith"), QStringLiteral("Smith #2")}));
    EXPECT_EQ(find<QLabel>("panelRecords")->text(), QStringLiteral("Records Listed: 3"));
    // On disk at once, as new records of the PC.
    const std::vector<std::string> lines = recordLines(loanFile());
    ASSERT_EQ(lines.size(), 3u);
    // The saved line for Smith #2 starts with REC_ID 0x00000000, STATUS 0x0008, the lower-case
    // key, the name and the price 5.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.starts_with("0x00000000,0x0008,\"smith #2\",\"Smith #2\",\"5\"");
                           }),
              lines.end());

    // While a record is being edited, import and export wait.
    type("txtPrice", QStringLiteral("1"));
    ASSERT_TRUE(editing());
    EXPECT_FALSE(find<QAction>("mnuImport")->isEnabled());
    EXPECT_FALSE(find<QAction>("mnuExport")->isEnabled());
    // Cancel ends the editing, and both commands are enabled again.
    click("cmdNewCancel");
    EXPECT_TRUE(find<QAction>("mnuImport")->isEnabled());
    EXPECT_TRUE(find<QAction>("mnuExport")->isEnabled());
}

} // namespace
} // namespace rova::test
