/*
 * Builds the details, list and amortization reports by driving a ReportTarget. Each report begins
 * with the footer and a bold centred title, then emits paragraphs, table rows or a picture, and
 * ends the document. Records come from a store table walked by forEachRecord, which skips deleted
 * records and leaves the table on its first record. Table layouts are given as format strings: one
 * cell spec per column, separated by '|' and closed by '~', with widths taken from the page's
 * usable width and rounded half to even.
 */
#include "report_builder.h"

#include "exchange/field_catalogue.h"
#include "exchange/record_text.h"
#include "store/loan_record.h"
#include "store/loan_table.h"

#include <cmath>
#include <cstdio>

namespace rova::report {

namespace {

// The line drawn under each record in the details report.
constexpr const char* kRule = "_______________________________";

// Halves to even, as every rounding to a whole number in the reports.
long long roundHalfEven(double value) {
    // Only an exact .5 fraction goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 2.6 gives
    // 3. Using floor keeps negative values right too: -2.5 has floor -3 and fraction 0.5, and -3
    // is odd, so the result is -2.
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return static_cast<long long>(floor) + 1;
    if (diff < 0.5)
        return static_cast<long long>(floor);
    const auto whole = static_cast<long long>(floor);
    return whole % 2 == 0 ? whole : whole + 1;
}

// A number in general form: at most 15 significant digits, a decimal part only when there is one.
std::string generalNumber(double value) {
    char text[40];
    // %.15g drops trailing zeros and the point, so 1567 times 1.1 prints 1723.7 and 1560 times 0.8
    // prints 1248.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The document's opening: footer, the bold centred title and a blank line.
void beginReport(ReportTarget& target, std::string_view title, std::string_view printedAt) {
    target.startDocument();
    target.setFooter(reportFooter(printedAt));
    target.setAlignment(Alignment::Center);
    target.setBold(true);
    target.paragraph(std::string(title) + "\r\n\r\n");
    target.setBold(false);
    // Bold and alignment are reset, so the following paragraphs start left-aligned and regular.
    target.setAlignment(Alignment::Left);
}

bool isDeleted(const store::CdbTable& loans) {
    // A record counts as deleted when its status text carries the Deleted flag.
    return store::RecordStatus::fromText(loans.value(store::kStatusField)).has(store::RecordStatus::Deleted);
}

// Runs emit on each selected record: every visible record in the table's order, or the records of the
// given keys in their order. The table is on its first record afterwards.
template <typename Emit>
void forEachRecord(store::CdbTable& loans, const RecordSelection& selection, Emit emit) {
    if (!selection.keys) {
        for (loans.moveFirst(); !loans.eof(); loans.moveNext())
            if (!isDeleted(loans))
                emit();
    } else {
        for (const std::string& key : *selection.keys) {
            // Each key is searched from the first record, so keys may come in any order. A key
            // that is not found, or whose record is deleted, is skipped, and a repeated key emits
            // its record again.
            loans.moveFirst();
            if (loans.findValue(store::kKeyField, key) && !isDeleted(loans))
                emit();
        }
    }
    loans.moveFirst();
}

} // namespace

std::string reportFooter(std::string_view printedAt) {
    // The '|' characters split the footer into its left, centre and right parts.
    return "Tallyrate Rova|" + std::string(printedAt) + "|Page %d";
}

std::string listTableFormat(int usableWidth, std::size_t columnCount) {
    // No columns gives only the closing '~'.
    if (columnCount == 0)
        return "~";
    // Every column gets the same rounded share: 9360 twips over 4 columns gives
    // "*<2340|*<2340|*<2340|*<2340~", with the last '|' turned into '~'.
    const std::string width =
        std::to_string(roundHalfEven(static_cast<double>(usableWidth) / static_cast<double>(columnCount)));
    std::string format;
    for (std::size_t i = 0; i < columnCount; ++i)
        format += "*<" + width + "|";
    format.back() = '~';
    return format;
}

std::string listTableHeader(const std::vector<std::string>& captions) {
    std::string header;
    for (const std::string& caption : captions)
        header += caption + "|";
    // No captions gives just '~'; otherwise the trailing '|' becomes '~'.
    if (header.empty())
        return "~";
    header.back() = '~';
    return header;
}

std::string amortTableFormat(int usableWidth) {
    // The width is split into sixths, and the six right-aligned columns take 0.5, 0.8 and four
    // times 1.1 of a sixth, 5.7 sixths in all. For example, 9360 gives a unit of 1560 and widths
    // of 780, 1248 and 1716.
    const auto unit = static_cast<double>(roundHalfEven(usableWidth / 6.0));
    const auto cell = [unit](double share) { return ">" + generalNumber(unit * share); };
    return cell(0.5) + "|" + cell(0.8) + "|" + cell(1.1) + "|" + cell(1.1) + "|" + cell(1.1) + "|" +
           cell(1.1) + "~";
}

std::string amortTableHeader(const AmortReport& amort) {
    // Names the payment number, the date style and the four chosen columns, in the grid's column
    // order.
    return "Pmt #|" + amort.dateStyle + "|" + amort.columns[0] + "|" + amort.columns[1] + "|" +
           amort.columns[2] + "|" + amort.columns[3] + "~";
}

Status buildDetailsReport(ReportTarget& target, store::CdbTable& loans, const RecordSelection& selection,
                          const DetailsOptions& options, std::string_view printedAt) {
    beginReport(target, kDetailsTitle, printedAt);
    bool first = true;
    forEachRecord(loans, selection, [&] {
        // A page break goes before every record but the first, when asked for.
        if (options.newPagePerRecord && !first)
            target.newPage();
        first = false;
        // Each record is its text block, between a leading blank line and the rule.
        target.paragraph("\r\n" + exchange::recordText(store::readLoanRecord(loans)) + kRule + "\r\n");
    });
    target.endDocument();
    return {};
}

Status buildListReport(ReportTarget& target, store::CdbTable& loans,
                       const exchange::FieldCatalogue& catalogue, const RecordSelection& selection,
                       const ListOptions& options, std::string_view printedAt) {
    beginReport(target, kListTitle, printedAt);
    // With no columns, the build returns a failure after the title is already out.
    if (options.columns.empty())
        return Failed{"No columns were chosen for the list report."};
    target.setTableBorder(TableBorder::Plain);
    // Row rules, when asked for, replace the plain border set just before.
    if (options.underlineRows)
        target.setTableBorder(TableBorder::RowRules);
    const std::string format = listTableFormat(target.page().usableWidth(), options.columns.size());
    const std::string header = listTableHeader(options.columns);
    target.tableHeader(format, header);

    // The field of each column, found once: the first catalogue row with the caption, in any case.
    std::vector<std::optional<std::size_t>> fields;
    for (const std::string& caption : options.columns) {
        // A caption that matches no catalogue row, or a field the table lacks, gives an empty cell
        // in every row.
        const auto row = catalogue.findCaptionNoCase(caption);
        fields.push_back(row ? loans.fieldIndex(catalogue.fieldName(*row)) : std::nullopt);
    }
    // One cells vector serves every record; each slot is overwritten on each row.
    std::vector<std::string> cells(fields.size());
    forEachRecord(loans, selection, [&] {
        for (std::size_t i = 0; i < fields.size(); ++i)
            cells[i] = fields[i] ? loans.value(*fields[i]) : std::string();
        // Every row carries the same format and header as the table's header row.
        target.tableRow(format, header, cells);
    });
    target.endDocument();
    return {};
}

Status buildAmortizationReport(ReportTarget& target, const AmortReport& a, std::string_view printedAt) {
    beginReport(target, kAmortTitle, printedAt);
    target.paragraph("Sales Price: " + a.price + "\r\nLoan Amount: " + a.loanAmount + "\r\nAPR: " + a.apr +
                     "\r\nLength: " + a.length + "\r\n");
    target.paragraph("Total Payments: " + a.totalPayments + "\r\nTotal Interest: " + a.totalInterest +
                     "\r\n");
    target.paragraph("Payment Details...\r\nTotal Payment (PITI): " + a.paymentTotal +
                     "\r\nP & I: " + a.paymentPrincipalInterest + "\r\nTax: " + a.paymentTax +
                     "\r\nInsurance: " + a.paymentInsurance + "\r\n");
    const std::string closing = "Closing Estimate...\r\nTotal: " + a.closingTotal +
                                "\r\nDown Pmt: " + a.closingDown + "\r\nEscrow: " + a.closingEscrow +
                                "\r\nFees: " + a.closingFees + "\r\n";
    // With no chart and no extra text, the closing estimate and the table title share one
    // paragraph with a blank line between them; otherwise the extras and then the chart come
    // between them.
    if (a.balanceChart.png.empty() && a.extras.empty()) {
        target.paragraph(closing + "\r\nAmortization Table...\r\n");
    } else {
        target.paragraph(closing);
        if (!a.extras.empty())
            target.paragraph(a.extras);
        if (!a.balanceChart.png.empty())
            target.picture(a.balanceChart);
        target.paragraph("Amortization Table...\r\n");
    }
    const std::string format = amortTableFormat(target.page().usableWidth());
    const std::string header = amortTableHeader(a);
    // The grid's first row is its heading, so it goes through tableRow like each payment row.
    for (const std::vector<std::string>& row : a.grid)
        target.tableRow(format, header, row);
    target.endDocument();
    return {};
}

} // namespace rova::report
