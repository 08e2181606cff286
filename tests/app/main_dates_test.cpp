// The start date a record holds, as the main window keeps it: a stored form the window reads but
// writes otherwise, or cannot show at all, is written back as it was when the user does not touch the
// date; a date the user sets replaces it.
#include "main_fixture.h"
#include "store/data_service.h"

#include <QDateEdit>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

using app::Main;

class MainDates : public MainFixture {
protected:
    // The Date field of the record in the loan file, after Save All.
    std::string savedDate() {
        find<QAction>("mnuSaveAll")->trigger();
        store::DataService files(dataFolder());
        auto loans = files.loadLoans(exchange::FieldCatalogue().loanFields());
        EXPECT_TRUE(loans);
        loans->moveFirst();
        return loans->value("Date");
    }
    app::StartDateEdit* date() { return find<app::StartDateEdit>("dtDate0"); }
};

TEST_F(MainDates, AStoredDateIsKeptUnlessTheUserSetsOne) {
    const struct {
        const char* stored;
        const char* shown; // what the field shows ("" no date)
    } cases[] = {
        {"07/01/2025", "07/01/2025"},
        {"7/1/2025", "07/01/2025"},
        {"07-01-2025", "07/01/2025"},
        {"07.01.2025", "07/01/2025"},
        {"", ""},
        {"soon", ""},
        {"2/30/2025", ""},
    };
    for (const auto& c : cases) {
        for (const bool touched : {false, true}) {
            SCOPED_TRACE(std::string(c.stored) + (touched ? ", date set by the user" : ", date untouched"));
            writeLoans({{"0x00A10001", "0x0000", "Smith", {{"Price", "100.00"}, {"Date", c.stored}}}});
            ASSERT_EQ(start(), Main::StartResult::Running);
            EXPECT_EQ(date()->text(), QString::fromLatin1(c.stored)) << "shown, the stored text is held";
            EXPECT_EQ(date()->hasDate() ? date()->date().toString(QStringLiteral("MM/dd/yyyy")) : QString(),
                      QString::fromLatin1(c.shown));
            type("txtPrice", QStringLiteral("250"));
            if (touched) {
                if (!date()->hasDate())
                    QTest::mouseClick(date()->checkBox(), Qt::LeftButton);
                date()->dateEdit()->setDate(QDate(2027, 3, 4));
            }
            click("cmdNewSave");
            EXPECT_FALSE(editing());
            EXPECT_EQ(savedDate(), touched ? std::string("03/04/2027") : std::string(c.stored));
        }
    }
}

TEST_F(MainDates, ANewRecordDoesNotTakeTheStoredTextOfTheOneShownBefore) {
    writeLoans({{"0x00A10001", "0x0000", "Smith", {{"Date", "soon"}}}});
    ASSERT_EQ(start(), Main::StartResult::Running);
    click("cmdNew");
    EXPECT_EQ(date()->text(), QString());
    type("txtName", QStringLiteral("Jones"));
    click("cmdNewSave");
    find<QAction>("mnuSaveAll")->trigger();
    const std::vector<std::string> lines = recordLines(loanFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"jones\",\"Jones\""), std::string::npos);
    EXPECT_EQ(lines[0].find("soon"), std::string::npos);
}

} // namespace
} // namespace rova::test
