// The main window leads a careful user to the right figures: an empty form has New's units, the
// interest-only box agrees with the length, a payment stays principal and interest plus the escrow
// part it shows, and the name and note hold only what the data file can keep.
#include "main_fixture.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

using app::Main;

class MainFigures : public MainFixture {
protected:
    void startWith(const std::vector<LoanRec>& records) {
        writeLoans(records);
        ASSERT_EQ(start(), Main::StartResult::Running);
        prompts.messages.clear();
    }
    QString unit(const char* name) { return find<QComboBox>(name)->currentText(); }
    bool interestOnly() { return find<QCheckBox>("chkIntOnly")->isChecked(); }
    bool lengthSolveOffered() { return !find<QPushButton>("cmdLengthCalc")->isHidden(); }
    QString statusMessage() { return find<QStatusBar>("StatusBar1")->currentMessage(); }
};

TEST_F(MainFigures, AnEmptyFormShowsNewsUnitsSoThatTypedFiguresMeanWhatTheySay) {
    // Two ways to an empty form: Cancel on the first start's empty record, and deleting the last record.
    for (const bool byDelete : {false, true}) {
        SCOPED_TRACE(byDelete ? "deleting the last record" : "Cancel on the first start");
        if (!byDelete) {
            ASSERT_EQ(start(), Main::StartResult::Running);
            click("cmdNewCancel");
        } else {
            startWith({{"0x00A10001",
                        "0x0000",
                        "Smith",
                        {{"USCAN", "CAN"}, {"LengthType", "(months)"}, {"PmtType", "(weekly)"}}}});
            prompts.answer(Answer::Yes);
            click("cmdDelete");
        }
        ASSERT_TRUE(listed().isEmpty());
        EXPECT_EQ(unit("cboDown"), QStringLiteral("$"));
        EXPECT_EQ(unit("cboAPR"), QStringLiteral("US"));
        EXPECT_EQ(unit("cboLength"), QStringLiteral("years"));
        EXPECT_EQ(unit("cboPmt"), QStringLiteral("monthly"));
        EXPECT_FALSE(find<QPushButton>("cmdDupe")->isEnabled());
        EXPECT_FALSE(find<QPushButton>("cmdDelete")->isEnabled());
        type("txtPrice", QStringLiteral("200000"));
        type("txtAPR", QStringLiteral("6"));
        type("txtLength", QStringLiteral("30"));
        click("cmdPmtCalc");
        EXPECT_EQ(text("txtPmt"), QStringLiteral("1199.10"));
        prompts.answer(Answer::No); // "Changes Not Saved": quit
        w().close();
    }
}

TEST_F(MainFigures, TheInterestOnlyBoxFollowsTheLengthOfEachRecordShown) {
    const std::map<std::string, std::string> loan = {{"Price", "100000.00"},
                                                     {"APR", "6"},
                                                     {"LengthType", "(years)"},
                                                     {"PmtType", "(monthly)"},
                                                     {"USCAN", "US"}};
    auto withLength = [&loan](const char* length) {
        auto fields = loan;
        fields["Length"] = length;
        return fields;
    };
    startWith({{"0x00A10001", "0x0000", "A blank", withLength("")},
               {"0x00A10002", "0x0000", "B thirty", withLength("30.00")},
               {"0x00A10003", "0x0000", "C zero", withLength("0")}});
    const struct {
        int row;
        bool interestOnly;
    } shown[] = {{0, true}, {1, false}, {2, true}, {1, false}};
    for (const auto& s : shown) {
        select(s.row);
        EXPECT_EQ(interestOnly(), s.interestOnly) << s.row;
        EXPECT_EQ(lengthSolveOffered(), !s.interestOnly) << s.row;
    }

    // The interest-only figure comes with the box ticked; a length typed clears it.
    select(0);
    click("cmdPmtCalc");
    EXPECT_EQ(text("txtPmt"), QStringLiteral("500.00"));
    EXPECT_TRUE(interestOnly());
    type("txtLength", QStringLiteral("30"));
    EXPECT_FALSE(interestOnly());
    EXPECT_TRUE(lengthSolveOffered());
    click("cmdPmtCalc");
    EXPECT_EQ(text("txtPmt"), QStringLiteral("599.55"));
    // Ticking the box makes the loan interest only; the box never stays ticked over an amortized figure.
    find<QCheckBox>("chkIntOnly")->click();
    EXPECT_EQ(text("txtLength"), QStringLiteral("0"));
    click("cmdPmtCalc");
    EXPECT_EQ(text("txtPmt"), QStringLiteral("500.00"));
    EXPECT_TRUE(interestOnly());
    type("txtLength", QStringLiteral("30"));
    click("cmdPmtCalc");
    EXPECT_EQ(text("txtPmt"), QStringLiteral("599.55"));
    EXPECT_FALSE(interestOnly());
}

TEST_F(MainFigures, AdditionalInputsReplaceTheEscrowPartOfAShownPayment) {
    startWith({{"0x00A10001",
                "0x0000",
                "Smith",
                {{"Price", "100000.00"},
                 {"APR", "5"},
                 {"Length", "10"},
                 {"LengthType", "(years)"},
                 {"PmtType", "(monthly)"},
                 {"USCAN", "US"}}}});
    click("cmdPmtCalc");
    ASSERT_EQ(text("txtPmt"), QStringLiteral("1060.66"));
    auto additional = [this](const char* tax, const char* insurance) {
        onNextModal([tax, insurance](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("txtTax"))->setText(QString::fromLatin1(tax));
            dialog->findChild<QLineEdit*>(QStringLiteral("txtIns"))->setText(QString::fromLatin1(insurance));
            dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        });
        click("cmdAdditional");
    };
    additional("124", "600"); // 724 a year: 60.33 a month
    EXPECT_EQ(text("txtPmt"), QStringLiteral("1120.99"));
    EXPECT_TRUE(statusMessage().contains(QStringLiteral("1120.99"))) << statusMessage().toStdString();
    click("cmdAPRCalc");
    EXPECT_EQ(text("txtAPR"), QStringLiteral("5")) << "the rate must not change under the user";
    additional("0", "0");
    EXPECT_EQ(text("txtPmt"), QStringLiteral("1060.66"));
    // An empty payment stays empty.
    type("txtPmt", QString());
    additional("124", "600");
    EXPECT_EQ(text("txtPmt"), QString());
}

TEST_F(MainFigures, TheNameAndNoteRefuseCharactersTheFileCannotHoldAndSayWhich) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    // Typed key by key, or pasted at once.
    auto putInto = [](QWidget* box, const QString& input, bool paste) {
        box->setFocus();
        if (!paste) {
            // Key by key, as a keyboard layout with these letters sends them.
            for (const QChar c : input) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box, &press);
            }
            return;
        }
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };
    const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
    const struct {
        const char* box;
        bool paste;
        QString input;
        QString kept;
        QString named; // in the status bar: the last key's refusal, or all of a paste
    } cases[] = {
        {"txtName", false, QStringLiteral(u"Łódź Dvořák"), QStringLiteral(u"ód Dvoák"), QStringLiteral(u"ř")},
        {"txtName", true, QStringLiteral(u"Ελένη ") + emoji, QStringLiteral(" "),
         QStringLiteral(u"Ελένη") + emoji},
        {"txtNote", false, QStringLiteral(u"Café Łódź"), QStringLiteral(u"Café ód"), QStringLiteral(u"ź")},
        {"txtNote", true, QStringLiteral(u"€5 ") + emoji, QStringLiteral(u"€5 "), emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.paste ? " pasted" : " typed"));
        find<QStatusBar>("StatusBar1")->clearMessage();
        QWidget* box = find<QWidget>(c.box);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->clear();
        else
            static_cast<app::NoteEdit*>(box)->setStoredText(QString());
        putInto(box, c.input, c.paste);
        const QString now =
            std::string(c.box) == "txtName" ? text("txtName") : find<app::NoteEdit>("txtNote")->storedText();
        EXPECT_EQ(now, c.kept);
        EXPECT_TRUE(statusMessage().contains(QStringLiteral("\"") + c.named + QStringLiteral("\"")))
            << statusMessage().toStdString();
        EXPECT_TRUE(statusMessage().contains(QStringLiteral("Windows-1252"))) << "and why";
    }
    // What was kept is saved as typed: no "?" stands in for a character.
    edit("txtName")->clear();
    putInto(edit("txtName"), QStringLiteral(u"Dvoák Café"), false);
    click("cmdNewSave");
    find<QAction>("mnuSaveAll")->trigger();
    const std::string line = recordLines(loanFile())[0];
    EXPECT_NE(line.find("\"Dvo\xE1k Caf\xE9\""), std::string::npos) << line;
    EXPECT_EQ(line.find('?'), std::string::npos) << line;
}

} // namespace
} // namespace rova::test
