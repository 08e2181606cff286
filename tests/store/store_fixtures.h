// Shared helpers of the store tests: the loan fields from the field catalogue, fixture paths, and a
// file writer that behaves like a disk with little room left.
#pragma once

#include "common/failing_writer.h"
#include "exchange/field_catalogue.h"
#include "store/cdb_table.h"
#include "store/loan_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rova::store::test {

inline std::vector<CatalogueField> catalogue() {
    return exchange::FieldCatalogue().loanFields();
}

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(TALLYRATE_FIXTURES_DIR) / name;
}

// A disk with `room` bytes free for each file: a file that does not fit fails after the bytes that
// did fit, as a full disk does, and its space is given back; files that fit are written for real.
inline rova::test::FailingWriter fullDisk(std::size_t room) {
    return rova::test::FailingWriter(rova::test::FailingWriter::FailAt::Write, room);
}

// Appends a visible loan record with the given name and its key.
inline void addLoan(CdbTable& t, const std::string& name, const char* status = kStatusCreated) {
    t.addNew();
    (void)t.setValue("REC_ID", kNewRecordId);
    (void)t.setValue("STATUS", status);
    (void)t.setValue("Key", makeKey(name));
    (void)t.setValue("Name", name);
    (void)t.update();
}

} // namespace rova::store::test
