#include "record_text.h"

namespace rova::exchange {

std::string recordText(const store::CdbTable& table) {
    const auto v = [&](const char* field) -> const std::string& { return table.value(field); };
    std::string text;
    text.reserve(256 + v("Note").size());
    text += "Tallyrate: " + v("Name") + "\r\n\r\n";
    text += "Sales Price: " + v("Price") + "\r\n";
    text += "Amount Down " + v("DownType") + ": " + v("Down") + "\r\n";
    text += "Loan Amount: " + v("Prin") + "\r\n";
    text += "Int Rate (APR) %: " + v("APR") + "(" + v("USCAN") + ")\r\n";
    text += "Length " + v("LengthType") + ": " + v("Length") + "\r\n";
    text += "Payment - PITI " + v("PmtType") + ": " + v("Pmt") + "\r\n";
    text += "Balloon: " + v("Balloon") + "\r\n";
    text += "Start Date: " + v("Date") + "\r\n";
    text += "Closing Fees " + v("ClosingType") + ": " + v("Closing") + "\r\n";
    text += "Tax/yr: " + v("Tax") + "\r\n";
    text += "Ins/yr: " + v("Ins") + "\r\n\r\n";
    if (!v("Note").empty())
        text += "Notes: " + v("Note") + "\r\n\r\n";
    return text;
}

} // namespace rova::exchange
