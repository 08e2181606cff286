// Edit > Compare Selected: the selected saved scenarios side by side, enabled for two to four of them.
#include "main_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

using app::Main;

// Two offers on a house of 200,000 with 20 % down (see the command line's comparison): Smith pays
// 4,600 more up front for 78.48 less a month.
LoanRec offer(const char* recId, const char* name, const char* rate, const char* payment, const char* closing,
              const char* points) {
    // Only the rate, payment, closing cost and points vary between offers. Price, down payment,
    // term, tax and insurance are the same, so the closing estimates differ only by closing cost
    // and points.
    return {recId,
            "0x0000",
            name,
            {{"Price", "200000"},
             {"Down", "20"},
             {"DownType", "(%)"},
             {"APR", rate},
             {"Length", "30"},
             {"LengthType", "(years)"},
             {"Pmt", payment},
             {"PmtType", "(monthly)"},
             {"Closing", closing},
             {"ClosingType", "($)"},
             {"Tax", "2400"},
             {"Ins", "1200"},
             {"Points", points}}};
}

class MainCompare : public MainFixture {
protected:
    void SetUp() override {
        // The Broken record holds only a price of 0, so the comparison cannot read it. Young
        // repeats Smith's rate and payment but has no closing cost or points. Shown by name, the
        // list rows are Broken, Jones, Smith, Young.
        writeLoans({offer("0x00A10001", "Smith", "6", "1259.28", "3000", "1"),
                    offer("0x00A10002", "Jones", "6.75", "1337.76", "", ""),
                    {"0x00A10003", "0x0000", "Broken", {{"Price", "0"}}},
                    offer("0x00A10004", "Young", "6", "1259.28", "", "")});
        ASSERT_EQ(start(), Main::StartResult::Running);
        // The window is made active and awaited so the Ctrl+M key clicks reach it. Clearing the
        // prompts afterwards leaves each test only the messages its own steps raise.
        QApplication::setActiveWindow(&w());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
        prompts.messages.clear();
    }
    QAction* compare() { return find<QAction>("mnuCompare"); }
    // Replaces the selection: each row given is added without dropping the ones selected before
    // it.
    void selectRows(std::initializer_list<int> rows) {
        list()->clearSelection();
        for (int row : rows)
            select(row, QItemSelectionModel::Select);
    }

    // What the open comparison showed, gathered inside the modal callback because the dialog is
    // gone once openWithShortcut returns.
    struct Shown {
        QString title;
        QStringList names;
        std::vector<QStringList> cells; // per column, every row
        QString breakEven;
        QString copied; // the clipboard after Copy
        bool breakEvenVisible = false;
        bool closedByEscape = false;
    };
    // Opens the comparison with Ctrl+M, reads it and closes it with Escape.
    Shown openWithShortcut() {
        Shown shown;
        bool opened = false;
        // onNextModal hands this callback the dialog while it is modal. Everything must be read
        // here, and the dialog closed here, for the Ctrl+M click below to come back.
        onNextModal([&](QWidget* dialog) {
            opened = true;
            shown.title = dialog->windowTitle();
            const QAbstractItemModel* grid =
                dialog->findChild<QTableView*>(QStringLiteral("gridCompare"))->model();
            // The grid has one column per scenario, headed by its name, and one row per figure, so
            // cells[c][r] is figure r of scenario c.
            for (int c = 0; c < grid->columnCount(); ++c) {
                shown.names << grid->headerData(c, Qt::Horizontal).toString();
                QStringList column;
                for (int r = 0; r < grid->rowCount(); ++r)
                    column << grid->index(r, c).data().toString();
                shown.cells.push_back(column);
            }
            const auto* line = dialog->findChild<QLabel*>(QStringLiteral("lblBreakEven"));
            shown.breakEven = line->text();
            shown.breakEvenVisible = line->isVisibleTo(dialog);
            // The clipboard is emptied first so text left there earlier cannot pass for what Copy
            // wrote.
            QApplication::clipboard()->clear();
            dialog->findChild<QPushButton*>(QStringLiteral("cmdCopy"))->click();
            shown.copied = QApplication::clipboard()->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
            shown.closedByEscape = !dialog->isVisible();
            // If Escape left the dialog open, closedByEscape records it and the dialog is closed
            // anyway so the modal loop ends.
            if (!shown.closedByEscape)
                dialog->close();
        });
        QTest::keyClick(list(), Qt::Key_M, Qt::ControlModifier);
        EXPECT_TRUE(opened);
        return shown;
    }
};

TEST_F(MainCompare, EnabledForTwoToFourSelectedAndNotWhileEditing) {
    // The list: Broken, Jones, Smith, Young.
    ASSERT_EQ(listed(), (QStringList{QStringLiteral("Broken"), QStringLiteral("Jones"),
                                     QStringLiteral("Smith"), QStringLiteral("Young")}));
    // One selected record is below the lower bound of two. Two enable the command, and Select
    // All's four, the upper bound, still does.
    selectRows({1});
    EXPECT_FALSE(compare()->isEnabled());
    selectRows({1, 2});
    EXPECT_TRUE(compare()->isEnabled());
    find<QAction>("mnuSelectAll")->trigger();
    EXPECT_TRUE(compare()->isEnabled());

    // One record again: neither the menu nor the shortcut opens anything.
    selectRows({2});
    bool opened = false;
    QTimer watchModal;
    // Polls every 5 ms for a modal dialog and rejects any it finds, so a dialog opened by mistake
    // is counted without blocking the test. The 30 ms wait lets the timer fire several times.
    QObject::connect(&watchModal, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    watchModal.start(5);
    QTest::keyClick(list(), Qt::Key_M, Qt::ControlModifier);
    compare()->trigger();
    QTest::qWait(30);
    EXPECT_FALSE(opened);

    selectRows({1, 2});
    // Typing into the price starts editing the shown record. Compare is off while editing, and
    // Cancel ends the editing again.
    type("txtPrice", QStringLiteral("210000"));
    ASSERT_TRUE(editing());
    EXPECT_FALSE(compare()->isEnabled());
    click("cmdNewCancel");
    EXPECT_FALSE(editing());
}

TEST_F(MainCompare, TwoOffersSideBySideWithTheirBreakEven) {
    // Smith is selected before Jones, yet the columns follow the list, so Jones is first.
    selectRows({2, 1});
    const QString shownBefore = text("txtName");
    const Shown shown = openWithShortcut();
    EXPECT_EQ(shown.title, QStringLiteral("Compare Loan Scenarios"));
    EXPECT_EQ(shown.names, (QStringList{QStringLiteral("Jones"), QStringLiteral("Smith")})); // list order
    ASSERT_EQ(shown.cells.size(), 2u);
    // Smith traced from the offer: 200000 less 20 % is a 160000 loan; 30 years are 360 monthly
    // payments; 959.28 plus 2400/12 tax plus 1200/12 insurance is the 1259.28 payment; 360 ×
    // 1259.28 = 453340.80; 360 × 959.28 − 160000 = 185340.80 of interest; 40000 down + 3000
    // closing + one point of 1600 = 44600.00.
    EXPECT_EQ(shown.cells[1],
              (QStringList{QStringLiteral("160000.00"), QStringLiteral("6"), QStringLiteral("30.00 years"),
                           QStringLiteral("360 monthly"), QStringLiteral("959.28"), QStringLiteral("1259.28"),
                           QStringLiteral("453340.80"), QStringLiteral("185340.80"),
                           QStringLiteral("44600.00"), QStringLiteral("6.274"), QStringLiteral("-")}));
    EXPECT_EQ(shown.cells[0][5], QStringLiteral("1337.76"));
    // Jones has no closing cost or points, so its up-front figure is the 40000 down payment alone.
    EXPECT_EQ(shown.cells[0][8], QStringLiteral("40000.00"));
    EXPECT_TRUE(shown.breakEvenVisible);
    // Smith costs 44600 − 40000 = 4600 more up front and 1337.76 − 1259.28 = 78.48 less a month.
    // 4600 / 78.48 ≈ 58.6, so payment 59 is the first after which Smith has cost less.
    EXPECT_EQ(shown.breakEven,
              QStringLiteral(
                  "Break-even: after payment 59, Smith (higher up-front cost) has cost less than Jones."));
    EXPECT_TRUE(shown.closedByEscape);
    // Copy puts the aligned text on the clipboard: the names, a row, the break-even line.
    const QStringList copied = shown.copied.split(QLatin1Char('\n'));
    ASSERT_GE(copied.size(), 14) << shown.copied.toStdString();
    EXPECT_TRUE(copied[0].endsWith(QStringLiteral("Jones        Smith"))) << copied[0].toStdString();
    EXPECT_EQ(copied[6], QStringLiteral("Payment (PITI):        1337.76      1259.28"));
    EXPECT_EQ(copied[13], shown.breakEven);
    EXPECT_TRUE(prompts.messages.empty());
    // The window still shows the record it showed, and nothing went into editing.
    EXPECT_EQ(text("txtName"), shownBefore);
    EXPECT_FALSE(editing());
}

TEST_F(MainCompare, EscrowMonthsOfThePreferencesAndAnUnreadableScenario) {
    // Two months of tax collected at closing: 400 more in each closing estimate.
    store::CdbTable& prefs = w().prefsTable();
    // Two escrow months of the 2400 yearly tax are 2 × 200 = 400, added to each readable closing
    // estimate: Smith 44600 + 400 = 45000, Young 40000 + 400 = 40400.
    ASSERT_TRUE(store::putPref(prefs, "escrow_tax", "", "2"));
    // Rows 0, 2 and 3 are Broken, Smith and Young, which become the three columns in that order.
    selectRows({0, 2, 3});
    const Shown shown = openWithShortcut();
    ASSERT_EQ(shown.cells.size(), 3u);
    // Every message of the readers, the price's first.
    EXPECT_TRUE(shown.cells[0][0].startsWith(QStringLiteral("Price must be greater than 0. Payment must be")))
        << shown.cells[0][0].toStdString();
    // The unreadable scenario puts its messages in its first cell and leaves its other figures
    // empty. The break-even line stays hidden here.
    EXPECT_EQ(shown.cells[0][8], QString());
    EXPECT_EQ(shown.cells[1][8], QStringLiteral("45000.00"));
    EXPECT_EQ(shown.cells[2][8], QStringLiteral("40400.00"));
    EXPECT_FALSE(shown.breakEvenVisible);
}

} // namespace
} // namespace rova::test
