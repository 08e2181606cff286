// The report choices the program holds while it runs: which records to print and in which form, as
// the print options dialog and the amortization window leave them for the report builder.
#pragma once

namespace rova::app {

struct ReportSettings {
    static constexpr int kAllRecords = 0;      // print range: every listed record
    static constexpr int kSelectedRecords = 1; // print range: the records selected in the main list
    static constexpr int kAmortization = 4;    // print range and format: the amortization report
    static constexpr int kDetails = 0;         // format: each record as a block of text
    static constexpr int kList = 1;            // format: one table row per record

    int printRange = kAllRecords;
    int reportFormat = kDetails;
    bool newPage = false; // the detailed report starts every record after the first on a new page
};

} // namespace rova::app
