// Fuzzing the delimited import and export: the input (its first byte picks the delimiter and the header
// option) is decoded and imported with every field assigned; the records are exported and the export is
// imported again. The import never crashes, and whatever it read comes back unchanged from its own
// export.
#include "exchange/delimited_export.h"
#include "exchange/delimited_import.h"
#include "exchange/field_catalogue.h"
#include "store/loan_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace rova;

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const exchange::FieldCatalogue catalogue;
    const std::string delimiter = (data[0] & 1) ? "\t" : ",";
    const bool header = (data[0] & 2) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    (void)exchange::sampleLine(bytes);
    const exchange::ImportRequest request{catalogue.captions(), delimiter, header};
    store::CdbTable first = store::makeLoanTable(catalogue.loanFields());
    const auto read = exchange::importRecords(first, catalogue, exchange::decodeImportText(bytes), request);
    check(read.imported + read.failedRecords.size() == read.recordsRead);

    auto exported =
        exchange::exportFileBytes(first, catalogue, {catalogue.captions(), delimiter, std::nullopt});
    check(exported.ok());
    store::CdbTable second = store::makeLoanTable(catalogue.loanFields());
    const auto again =
        exchange::importRecords(second, catalogue, exported->bytes, {catalogue.captions(), delimiter, true});
    check(!again.stopped && again.imported == read.imported);
    first.moveFirst();
    second.moveFirst();
    for (; !first.eof(); first.moveNext(), second.moveNext())
        for (std::size_t f = 0; f < first.fields().size(); ++f)
            check(first.value(f) == second.value(f));
    return 0;
}
