// A loan table as a user at the synchronisation limit has it (15,999 records by default), the same
// for every benchmark: names that repeat, statuses of every kind, notes with line breaks and quotes.
#pragma once

#include "exchange/field_catalogue.h"
#include "store/cdb_table.h"
#include "store/loan_table.h"

#include <string>

namespace rova::bench {

// The default table size, also used by the window and store benchmarks as their record count.
inline constexpr int kSyncLimitRecords = 15999;

inline store::CdbTable generatedLoanTable(int records = kSyncLimitRecords) {
    using namespace rova::store;
    // Ten surnames, some holding bytes above 0x7F. The adjacent literals keep a hex escape from
    // absorbing the letter that follows it.
    static const char* const surnames[] = {"Smith",
                                           "Johnson",
                                           "O'Brien",
                                           "Garc\xED"
                                           "a",
                                           "M\xFCller",
                                           "Nguyen",
                                           "Brown",
                                           "Dubois",
                                           "Kowalski",
                                           "Williams"};
    static const char* const kinds[] = {"Refi", "Condo", "Lake House", "Rental", "First Home", "Duplex"};
    // The columns come from the catalogue's loan fields; every setValue result below is ignored.
    CdbTable loans = makeLoanTable(exchange::FieldCatalogue().loanFields());
    for (int i = 0; i < records; ++i) {
        // Surname from i mod 10, kind from (i/10) mod 6, number from i/60 + 1, so each index gives
        // a distinct name. For example, i = 61 gives "Johnson - Refi 2".
        const std::string name =
            std::string(surnames[i % 10]) + " - " + kinds[(i / 10) % 6] + " " + std::to_string(i / 60 + 1);
        // When i is a multiple of 3, the record is new, with kNewRecordId and created status.
        // Otherwise it gets a REC_ID and is unchanged, or changed when i is also a multiple of 17
        // (i = 17, 34, …).
        loans.addNew();
        (void)loans.setValue("REC_ID", i % 3 ? "0x00A1" + std::to_string(1000 + i % 9000) : kNewRecordId);
        (void)loans.setValue("STATUS", i % 3 ? (i % 17 ? kStatusUnchanged : kStatusChanged) : kStatusCreated);
        (void)loans.setValue("Key", makeKey(name));
        (void)loans.setValue("Name", name);
        (void)loans.setValue("Price", std::to_string(150000 + (i * 137) % 400000));
        (void)loans.setValue("Down", "10");
        (void)loans.setValue("DownType", "(%)");
        (void)loans.setValue("Prin", std::to_string(135000 + (i * 137) % 360000));
        (void)loans.setValue("APR", "6.125");
        (void)loans.setValue("Length", "30");
        (void)loans.setValue("LengthType", "(years)");
        (void)loans.setValue("Pmt", "1523.87");
        (void)loans.setValue("PmtType", "(monthly)");
        (void)loans.setValue("Date", "07/01/2025");
        (void)loans.setValue("Closing", "3");
        (void)loans.setValue("ClosingType", "(%)");
        (void)loans.setValue("Tax", "%1.25");
        (void)loans.setValue("Ins", "1200");
        // Records 0, 4, 8, and so on get a note with a CRLF line break and double quotes.
        if (i % 4 == 0)
            (void)loans.setValue("Note",
                                 "Rate lock expires in 30 days.\r\nCall the lender about \"points\".");
        (void)loans.setValue("USCAN", "US");
        (void)loans.setValue("PMI", "0.5");
    }
    return loans;
}

} // namespace rova::bench
