/*
 * Drives the additional-inputs dialog offscreen through its widgets' object names, checking its
 * texts, how it loads a LoanFields, the dollar equivalents it shows beside percentage inputs, its
 * key filtering and width limit, its layout, and what OK, Cancel and Escape hand back. Each test
 * builds fields, opens a fresh dialog with open, then types, clicks or changes list indices
 * through QTest and reads the widgets back. In each $/% list index 0 is "$" and index 1 is "%". A
 * type other than "%" loads as dollars; on OK a type the user changed comes back as "$" or "%",
 * and an untouched one comes back exactly as it came, even empty.
 */
#include "app/additional_inputs_dialog.h"
#include "common/qt_app.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using rova::app::AdditionalInputsDialog;
using rova::calc::LoanFields;

// One dialog per test, held in dialog; each open resets it and destroys the previous one, so any
// pointer taken with edit, list, label or child is good only until the next open.
class FrmAdditionalTest : public rova::test::QtAppTest {
protected:
    // Base record for the percentage traces: price 200000 and loan 160000, so 1% of the price is
    // 2000 and 1% of the loan is 1600.
    static LoanFields scenario() {
        LoanFields f;
        f.price = "200000";
        f.down = "40000";
        f.loanAmount = "160000";
        return f;
    }
    // Opens the dialog on fields, shown (not modal) so that the test drives it.
    void open(const LoanFields& f) {
        dialog = std::make_unique<AdditionalInputsDialog>(f);
        dialog->show();
        // Making the dialog the active window lets focus changes and QTest key clicks behave as
        // they do for a user.
        QApplication::setActiveWindow(dialog.get());
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QComboBox* list(const char* name) const { return child<QComboBox>(name); }
    QLabel* label(const char* name) const { return child<QLabel>(name); }
    // Finds a widget by object name. EXPECT_NE is used because gtest's ASSERT macros only work in
    // functions returning void; a missing name is reported together with that name, and the
    // pointer comes back null.
    template <typename T> T* child(const char* name) const {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The equivalent beside an input: its text when shown, "hidden" otherwise.
    std::string equivalent(const char* name) const {
        QLabel* l = label(name);
        // isHidden reflects an explicit hide, so the answer does not depend on whether the dialog
        // itself is on screen.
        return l->isHidden() ? "hidden" : l->text().toStdString();
    }

    std::unique_ptr<AdditionalInputsDialog> dialog;
};

// The & in a button text marks its Alt shortcut letter: O for OK and e for Cancel.
TEST_F(FrmAdditionalTest, FormTextsAsDesigned) {
    open(scenario());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Additional Inputs"));
    EXPECT_EQ(child<QGroupBox>("fraAnnual")->title(), QStringLiteral("Annual Amounts for:"));
    EXPECT_EQ(child<QGroupBox>("fraClosing")->title(), QStringLiteral("Additional Closing Costs:"));
    const std::pair<const char*, const char*> captions[] = {{"lblTaxCaption", "Tax:"},
                                                            {"lblInsCaption", "Insurance:"},
                                                            {"lblPMICaption", "PMI:"},
                                                            {"lblPointsCaption", "Loan Points:"},
                                                            {"lblClosingCaption", "Closing Costs:"}};
    for (const auto& [name, text] : captions)
        EXPECT_EQ(label(name)->text(), QString::fromLatin1(text)) << name;
    const std::pair<const char*, const char*> tips[] = {{"txtTax", "Enter taxes per year (optional)"},
                                                        {"txtIns", "Enter insurance per year (optional)"},
                                                        {"txtPMI", "Enter insurance per year (optional)"},
                                                        {"txtPoints", "Enter closing costs (optional)"},
                                                        {"txtClosing", "Enter closing costs (optional)"}};
    for (const auto& [name, tip] : tips)
        EXPECT_EQ(edit(name)->toolTip(), QString::fromLatin1(tip)) << name;
    // Points has no list of its own: its value is always read as a percentage.
    for (const char* name : {"cboTax", "cboIns", "cboPMI", "cboClosing"}) {
        ASSERT_EQ(list(name)->count(), 2) << name;
        EXPECT_EQ(list(name)->itemText(0), QStringLiteral("$"));
        EXPECT_EQ(list(name)->itemText(1), QStringLiteral("%"));
    }
    auto* ok = child<QPushButton>("cmdSave");
    auto* cancel = child<QPushButton>("cmdCancel");
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Save Changes"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Canc&el"));
    EXPECT_EQ(cancel->toolTip(), QStringLiteral("Cancel Changes"));
}

TEST_F(FrmAdditionalTest, OpensOnTheMainWindowsFields) {
    LoanFields f = scenario();
    f.tax = "1.25";
    f.taxType = "%";
    f.insurance = "1200";
    // An empty type selects "$", just like the "x" below.
    f.insuranceType = "";
    f.pmi = "0.5";
    f.pmiType = "x"; // anything but "%" is dollars
    f.points = "1";
    f.closing = "3";
    f.closingType = "%";
    open(f);
    EXPECT_EQ(list("cboTax")->currentText(), QStringLiteral("%"));
    EXPECT_EQ(list("cboIns")->currentText(), QStringLiteral("$"));
    EXPECT_EQ(list("cboPMI")->currentText(), QStringLiteral("$"));
    EXPECT_EQ(list("cboClosing")->currentText(), QStringLiteral("%"));
    EXPECT_EQ(edit("txtTax")->text(), QStringLiteral("1.25"));
    EXPECT_EQ(edit("txtIns")->text(), QStringLiteral("1200"));
    EXPECT_EQ(edit("txtPMI")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(edit("txtPoints")->text(), QStringLiteral("1"));
    EXPECT_EQ(edit("txtClosing")->text(), QStringLiteral("3"));
    // Tax at 1.25% of the 200000 price is 2500.00; points at 1% of the 160000 loan are 1600.00;
    // closing at 3% gives 4800.00, so it is taken on the loan, not on the price (which would give
    // 6000). Insurance and PMI are dollars, so their labels stay hidden.
    EXPECT_EQ(equivalent("lblTax"), "($2500.00)");
    EXPECT_EQ(equivalent("lblIns"), "hidden");
    EXPECT_EQ(equivalent("lblPMI"), "hidden");
    EXPECT_EQ(equivalent("lblPoints"), "($1600.00)");
    EXPECT_EQ(equivalent("lblClosing"), "($4800.00)");
}

// Equivalents refresh on each keystroke and on each list change, not only when the dialog opens.
TEST_F(FrmAdditionalTest, EquivalentsFollowEveryChange) {
    open(scenario());
    EXPECT_EQ(equivalent("lblPoints"), "($0.00)") << "points are always shown";
    EXPECT_EQ(equivalent("lblTax"), "hidden");

    QTest::keyClicks(edit("txtTax"), QStringLiteral("1.25"));
    EXPECT_EQ(equivalent("lblTax"), "hidden") << "dollars show no equivalent";
    list("cboTax")->setCurrentIndex(1);
    EXPECT_EQ(equivalent("lblTax"), "($2500.00)") << "percent of the sales price";
    list("cboTax")->setCurrentIndex(0);
    EXPECT_EQ(equivalent("lblTax"), "hidden");

    // PMI is set to percent first, so the typed 0.5 is read as 0.5% of the 160000 loan, which is
    // 800.00.
    list("cboPMI")->setCurrentIndex(1);
    QTest::keyClicks(edit("txtPMI"), QStringLiteral("0.5"));
    EXPECT_EQ(equivalent("lblPMI"), "($800.00)") << "percent of the loan amount";
    QTest::keyClicks(edit("txtPoints"), QStringLiteral("1"));
    EXPECT_EQ(equivalent("lblPoints"), "($1600.00)");
    // Backspace empties the field, and an empty points field counts as zero.
    QTest::keyClick(edit("txtPoints"), Qt::Key_Backspace);
    EXPECT_EQ(equivalent("lblPoints"), "($0.00)");

    LoanFields noPrice = scenario();
    noPrice.price = "";
    noPrice.insurance = "2";
    noPrice.insuranceType = "%";
    // This open replaces the dialog. With an empty price, 2% insurance shows 0.00 instead of
    // hiding the label.
    open(noPrice);
    EXPECT_EQ(equivalent("lblIns"), "($0.00)") << "a percentage of an empty base";
}

// The two groups read as one table, and a figure that appears moves nothing.
TEST_F(FrmAdditionalTest, RowsLineUpAndKeepTheirPlaceWhenFiguresAppear) {
    // A price and loan of 9999999.99 give the widest figures: 99.99% of that is 9998999.990001,
    // which shows as 9998999.99.
    LoanFields large = scenario();
    large.price = "9999999.99";
    large.loanAmount = "9999999.99";
    open(large);
    // Lets the layout settle before any position is read.
    QApplication::processEvents();
    // Left edge in dialog coordinates, so widgets in the two group boxes can be compared on one
    // scale.
    const auto left = [this](const char* name) {
        return child<QWidget>(name)->mapTo(dialog.get(), QPoint()).x();
    };
    // Positions and sizes of the inputs and lists, plus the dialog's own geometry. A label that
    // grew to fit its figure and pushed an input aside, or resized the dialog, would change this
    // list.
    const auto geometries = [this] {
        std::vector<QRect> out;
        for (const char* name :
             {"txtTax", "cboTax", "txtIns", "txtPMI", "txtPoints", "txtClosing", "cboClosing"})
            out.push_back(
                QRect(child<QWidget>(name)->mapTo(dialog.get(), QPoint()), child<QWidget>(name)->size()));
        out.push_back(dialog->geometry());
        return out;
    };
    for (const char* name : {"txtIns", "txtPMI", "txtPoints", "txtClosing"})
        EXPECT_EQ(left(name), left("txtTax")) << name;
    EXPECT_EQ(left("cboClosing"), left("cboTax"));
    EXPECT_EQ(left("lblPoints"), left("lblTax"));

    const auto before = geometries();
    for (const char* name : {"cboTax", "cboIns", "cboPMI", "cboClosing"})
        list(name)->setCurrentIndex(1);
    QTest::keyClicks(edit("txtTax"), QStringLiteral("99.99"));
    QTest::keyClicks(edit("txtPoints"), QStringLiteral("99.99"));
    QApplication::processEvents();
    ASSERT_EQ(equivalent("lblTax"), "($9998999.99)");
    EXPECT_EQ(geometries(), before);
    // The label was sized for the widest figure in advance, so its width already covers its size
    // hint.
    EXPECT_GE(label("lblTax")->width(), label("lblTax")->sizeHint().width()) << "the figure shows whole";
}

TEST_F(FrmAdditionalTest, KeysAcceptDigitsPointAndBackspaceOnlyAndEnterMovesOn) {
    open(scenario());
    QLineEdit* tax = edit("txtTax");
    tax->setFocus();
    // Letters, minus, comma and space are dropped; digits and the point are kept.
    QTest::keyClicks(tax, QStringLiteral("1a2-3,5. e"));
    EXPECT_EQ(tax->text(), QStringLiteral("1235."));
    QTest::keyClick(tax, Qt::Key_Backspace);
    EXPECT_EQ(tax->text(), QStringLiteral("1235"));

    // Pasted text goes through the same rules.
    QApplication::clipboard()->setText(QStringLiteral("$1,234.50 per year"));
    // The pasted text loses its $, comma, spaces and words, but keeps its point, leaving 1234.50.
    QLineEdit* ins = edit("txtIns");
    ins->setFocus();
    QTest::keySequence(ins, QKeySequence::Paste);
    EXPECT_EQ(ins->text(), QStringLiteral("1234.50"));

    // Enter goes along the fields to OK, puts nothing in and does not close the dialog.
    const char* order[] = {"txtTax", "txtIns", "txtPMI", "txtPoints", "txtClosing", "cmdSave"};
    edit("txtTax")->setFocus();
    // Five Return presses walk txtTax through txtClosing to cmdSave. The loop stops before reading
    // cmdSave's text, since it is no QLineEdit and qobject_cast would give null.
    for (int i = 0; i + 1 < 6; ++i) {
        QWidget* from = child<QWidget>(order[i]);
        const QString before = qobject_cast<QLineEdit*>(from)->text();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(order[i + 1])) << order[i];
        EXPECT_EQ(qobject_cast<QLineEdit*>(from)->text(), before);
    }
    EXPECT_TRUE(dialog->isVisible());
    // 0 is QDialog::Rejected and also the result before any accept, so Return accepted nothing.
    EXPECT_EQ(dialog->result(), 0);
}

TEST_F(FrmAdditionalTest, TypingStopsAtTheStoredWidthButTheProgramsTextStaysWhole) {
    LoanFields f = scenario();
    f.closing = "12345678901234"; // longer than the field holds, as a record may bring it
    open(f);
    QLineEdit* tax = edit("txtTax");
    // Of the 15 typed digits, only the first 11 go in.
    QTest::keyClicks(tax, QStringLiteral("123456789012345"));
    EXPECT_EQ(tax->text(), QStringLiteral("12345678901")) << "11 characters, the width of Tax";
    QApplication::clipboard()->setText(QStringLiteral("999"));
    // Selecting the first two characters frees two places, so only 99 of the pasted 999 fit,
    // replacing "12".
    tax->setSelection(0, 2);
    QTest::keySequence(tax, QKeySequence::Paste);
    EXPECT_EQ(tax->text(), QStringLiteral("99345678901")) << "a paste fills only the room the selection left";

    QLineEdit* closing = edit("txtClosing");
    EXPECT_EQ(closing->text(), QStringLiteral("12345678901234"));
    // end(false) puts the cursor at the end without selecting anything, so the typed 5 would
    // append.
    closing->end(false);
    QTest::keyClicks(closing, QStringLiteral("5"));
    // A value already longer than the width loads whole and takes no more characters, yet
    // Backspace still shortens it.
    EXPECT_EQ(closing->text(), QStringLiteral("12345678901234"));
    QTest::keyClick(closing, Qt::Key_Backspace);
    EXPECT_EQ(closing->text(), QStringLiteral("1234567890123"));
}

TEST_F(FrmAdditionalTest, OkGivesBackTheEditedTextsAndTypes) {
    LoanFields f = scenario();
    f.tax = "2400";
    f.taxType = "";
    f.pmiType = "%";
    f.pmi = "0.5";
    open(f);
    // Selects the stored 2400 so the typed 1.5 replaces it.
    edit("txtTax")->selectAll();
    QTest::keyClicks(edit("txtTax"), QStringLiteral("1.5"));
    list("cboTax")->setCurrentIndex(1);
    list("cboPMI")->setCurrentIndex(0);
    QTest::keyClicks(edit("txtClosing"), QStringLiteral("3000"));
    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);

    // Tax comes back as 1.5 with "%". PMI keeps 0.5 but its type turns to "$". Closing gets the
    // typed 3000, while its untouched type stays empty.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const LoanFields& out = dialog->fields();
    EXPECT_EQ(out.tax, "1.5");
    EXPECT_EQ(out.taxType, "%");
    EXPECT_EQ(out.pmi, "0.5");
    EXPECT_EQ(out.pmiType, "$");
    EXPECT_EQ(out.closing, "3000");
    EXPECT_EQ(out.closingType, "");
    EXPECT_EQ(out.price, "200000") << "the other fields come back as they were";
    EXPECT_EQ(out.loanAmount, "160000");
}

TEST_F(FrmAdditionalTest, OkWithoutAChangeAndCancelGiveBackTheFieldsAsTheyWere) {
    LoanFields f = scenario();
    f.tax = "2400";
    f.taxType = "";        // dollars as a record stores them
    f.insuranceType = "$"; // dollars as the dialog writes them
    f.closingType = "%";
    f.closing = "3";
    // Compares only the nine fields the dialog edits.
    const auto same = [&f](const LoanFields& out) {
        return out.tax == f.tax && out.taxType == f.taxType && out.insurance == f.insurance &&
               out.insuranceType == f.insuranceType && out.pmi == f.pmi && out.pmiType == f.pmiType &&
               out.points == f.points && out.closing == f.closing && out.closingType == f.closingType;
    };

    open(f);
    QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(same(dialog->fields())) << "OK without a change changes nothing";

    // Cancel after a typed value and a list change still hands back the originals.
    open(f);
    QTest::keyClicks(edit("txtTax"), QStringLiteral("99"));
    list("cboClosing")->setCurrentIndex(0);
    QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(same(dialog->fields()));

    open(f);
    QTest::keyClicks(edit("txtIns"), QStringLiteral("5"));
    // Escape rejects and hides the dialog, like Cancel.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(same(dialog->fields()));
}

} // namespace
