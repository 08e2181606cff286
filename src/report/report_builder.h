// The three reports the program prints: the detailed report (each record as labelled text), the list
// report (a table of chosen columns, one row per record) and the amortization report (the summary and
// schedule of one loan). Each builder starts the document on the target, fills it and ends it.
#pragma once

#include "report_target.h"
#include "store/cdb_table.h"
#include "support/result.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rova::exchange {
class FieldCatalogue;
}

namespace rova::report {

// Which records a detailed or list report shows. Records marked deleted are never shown.
struct RecordSelection {
    // The keys of the records to show, in the order to show them (the main list's order); none: every
    // record in the loan table's order. A key that no shown record has is passed over.
    std::optional<std::vector<std::string>> keys;
};

struct DetailsOptions {
    bool newPagePerRecord = false; // every record after the first starts on a new page
};

struct ListOptions {
    std::vector<std::string> columns; // captions of the field catalogue, in column order
    bool underlineRows = false;       // a line beneath every row
};

// What the amortization window shows of one loan, as it shows it: the summary texts, the date style
// and column choices, and the grid row by row, row 0 being the grid's heading row.
struct AmortReport {
    std::string price, loanAmount, apr, length;
    std::string totalPayments, totalInterest;
    std::string paymentTotal, paymentPrincipalInterest, paymentTax, paymentInsurance;
    std::string closingTotal, closingDown, closingEscrow, closingFees;
    std::string dateStyle;              // the date-style list's text ("" when it shows none)
    std::array<std::string, 4> columns; // the four column lists' texts
    std::vector<std::vector<std::string>> grid;
    // What extra payments the schedule carries and what they save, as lines printed after the closing
    // estimate ("Extra Payments...\r\n..."); empty without extras.
    std::string extras;
    // The balance chart printed after the closing estimate; none when its bytes are empty.
    Picture balanceChart;
};

// The footer of every report: "Tallyrate Rova|" + printedAt + "|Page %d".
std::string reportFooter(std::string_view printedAt);

// "Tallyrate Detailed Report" and so on.
inline constexpr const char* kDetailsTitle = "Tallyrate Detailed Report";
inline constexpr const char* kListTitle = "Tallyrate List Report";
inline constexpr const char* kAmortTitle = "Tallyrate Amortization Report";

// The activity under which a failed build is reported.
inline constexpr const char* kBuildActivity = "building the print document";

// The list report's table format and header for the chosen captions on the target's usable width:
// each column gets the usable width / count twips (rounded half to even) and is left-aligned.
std::string listTableFormat(int usableWidth, std::size_t columnCount);
std::string listTableHeader(const std::vector<std::string>& captions);

// The amortization table's format on a usable width: six right-aligned columns of 0.5, 0.8 and four
// times 1.1 sixths of it.
std::string amortTableFormat(int usableWidth);
// "Pmt #|" + date style + "|" + the four column texts separated by "|" + "~".
std::string amortTableHeader(const AmortReport& amort);

// The detailed report of the selected records of the loan table (its current record moves; it is on
// its first record afterwards). A failure leaves the document as far as it was built.
Status buildDetailsReport(ReportTarget& target, store::CdbTable& loans, const RecordSelection& selection,
                          const DetailsOptions& options, std::string_view printedAt);

// The list report of the selected records: one row per record with the stored texts of the chosen
// fields, as stored. A caption the catalogue does not know gives an empty column.
Status buildListReport(ReportTarget& target, store::CdbTable& loans,
                       const exchange::FieldCatalogue& catalogue, const RecordSelection& selection,
                       const ListOptions& options, std::string_view printedAt);

// The amortization report of one loan.
Status buildAmortizationReport(ReportTarget& target, const AmortReport& amort, std::string_view printedAt);

} // namespace rova::report
