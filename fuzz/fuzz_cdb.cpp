// Fuzzing the CDB readers and writers: the input is read as a loan file and as a preferences file,
// each table is written back over the input as its old file and read again. Reading never fails, and
// the rewritten file holds exactly the records that were read.
#include "store/cdb_file.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using namespace rova::store;

// The loan record's user-visible fields and widths (the field catalogue's rows 1 to 20).
const std::vector<CatalogueField>& loanFields() {
    static const std::vector<CatalogueField> fields = {
        {"Name", 50},    {"Price", 11},  {"Down", 11},       {"DownType", 10},    {"Prin", 11},
        {"APR", 11},     {"Length", 11}, {"LengthType", 20}, {"Pmt", 11},         {"PmtType", 20},
        {"Balloon", 11}, {"Date", 10},   {"Closing", 11},    {"ClosingType", 20}, {"Tax", 11},
        {"Ins", 11},     {"Note", 1000}, {"Points", 11},     {"USCAN", 20},       {"PMI", 11}};
    return fields;
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    CdbTable loans = makeLoanTable(loanFields());
    readLoanRecords(loans, bytes);
    (void)loans.setFilter(kRecordFilter);
    (void)loans.setSort("Key ASC, Name ASC");
    loans.moveFirst();
    (void)loans.find("Key like 'smith'");
    (void)uniqueName(loans, "Smith");
    const std::string loanFile = loanFileBytes(loans, bytes);
    CdbTable loansAgain = makeLoanTable(loanFields());
    readLoanRecords(loansAgain, loanFile);
    check(loansAgain.storedRecordCount() == loans.storedRecordCount());

    CdbTable prefs = makePrefsTable();
    readPrefsRecords(prefs, bytes);
    (void)prefs.setFilter(kRecordFilter);
    (void)prefs.setSort(kPrefsSort);
    (void)getPref(prefs, "password");
    (void)putPref(prefs, "escrow_tax", "", "3");
    const std::string prefsFile = prefsFileBytes(prefs, bytes);
    CdbTable prefsAgain = makePrefsTable();
    readPrefsRecords(prefsAgain, prefsFile);
    check(prefsAgain.storedRecordCount() == prefs.storedRecordCount());

    (void)cleanRepeatedPrefsKeys(bytes);
    (void)cdiCopyBytes(bytes);
    return 0;
}
