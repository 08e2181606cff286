/*
 * Builds the labelled text of a loan record. One overload writes a LoanRecord field by field in a
 * fixed order; the other takes the table's current record through readLoanRecord and hands it to
 * the first, or fails when the cursor is past the last record.
 */
#include "record_text.h"

namespace rova::exchange {

std::string recordText(const store::LoanRecord& r) {
    std::string text;
    // 256 bytes cover the fixed labels and typical short field texts; only the note can be long,
    // so its size is added.
    text.reserve(256 + r.note.size());
    text += "Tallyrate: " + r.name + "\r\n\r\n";
    text += "Sales Price: " + r.price + "\r\n";
    text += "Amount Down " + r.downType + ": " + r.down + "\r\n";
    text += "Loan Amount: " + r.prin + "\r\n";
    // r.uscan follows the rate in parentheses with no space between them: apr "6.5" and uscan "X"
    // give "6.5(X)".
    text += "Int Rate (APR) %: " + r.apr + "(" + r.uscan + ")\r\n";
    text += "Length " + r.lengthType + ": " + r.length + "\r\n";
    text += "Payment - PITI " + r.pmtType + ": " + r.pmt + "\r\n";
    text += "Balloon: " + r.balloon + "\r\n";
    text += "Start Date: " + r.date + "\r\n";
    text += "Closing Fees " + r.closingType + ": " + r.closing + "\r\n";
    text += "Tax/yr: " + r.tax + "\r\n";
    text += "Ins/yr: " + r.ins + "\r\n\r\n";
    if (!r.note.empty())
        text += "Notes: " + r.note + "\r\n\r\n";
    return text;
}

Result<std::string> recordText(const store::CdbTable& table) {
    if (table.eof())
        return Failed{"There is no current record."};
    return recordText(store::readLoanRecord(table));
}

} // namespace rova::exchange
