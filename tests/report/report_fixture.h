// Loan tables for the report tests: records with the given stored values, their keys made from their
// names; and many generated records for pagination.
#pragma once

#include "exchange/field_catalogue.h"
#include "store/cdb_table.h"
#include "store/loan_table.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace rova::report::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline store::CdbTable loanTable() {
    store::CdbTable table = store::makeLoanTable(exchange::FieldCatalogue().loanFields());
    EXPECT_TRUE(table.setFilter(store::kRecordFilter));
    return table;
}

inline void addRecord(store::CdbTable& t, const Fields& fields, const char* status = store::kStatusCreated) {
    t.addNew();
    EXPECT_TRUE(t.setValue(store::kRecIdField, store::kNewRecordId));
    EXPECT_TRUE(t.setValue(store::kStatusField, status));
    for (const auto& [name, value] : fields) {
        EXPECT_TRUE(t.setValue(name, value)) << name;
        if (name == "Name") {
            EXPECT_TRUE(t.setValue("Key", store::makeKey(value)));
        }
    }
    EXPECT_TRUE(t.update());
}

// count records "Loan 001" ... with a price, a rate and a short note each.
inline store::CdbTable manyLoans(int count) {
    store::CdbTable table = loanTable();
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Loan %05d", i);
        addRecord(table, {{"Name", name},
                          {"Price", std::to_string(100000 + i)},
                          {"APR", "6.5"},
                          {"Length", "30"},
                          {"Note", "Scenario " + std::to_string(i)}});
    }
    EXPECT_TRUE(table.setSort(store::kKeyOrder));
    return table;
}

} // namespace rova::report::test
