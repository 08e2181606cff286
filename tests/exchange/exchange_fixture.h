// Shared helpers of the exchange tests: a loan table built from the field catalogue and records added
// to it field by field.
#pragma once

#include "exchange/field_catalogue.h"
#include "store/cdb_table.h"
#include "store/loan_table.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace rova::exchange::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline store::CdbTable loanTable() {
    return store::makeLoanTable(FieldCatalogue().loanFields());
}

// Appends a record with the given stored values, its key made from its name.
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

// Every visible record's values of the given fields, one line per record ("a|b|c").
inline std::vector<std::string> rows(store::CdbTable& t, const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    for (t.moveFirst(); !t.eof(); t.moveNext()) {
        std::string row;
        for (std::size_t i = 0; i < fields.size(); ++i)
            row += (i ? "|" : "") + t.value(fields[i]);
        out.push_back(row);
    }
    return out;
}

} // namespace rova::exchange::test
