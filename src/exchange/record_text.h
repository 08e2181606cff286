// A loan record as labelled lines of text, for pasting into a word processor or an e-mail and for the
// detailed report: the stored field texts as they are (no number or date formatting), lines ended by
// CR LF, the note only when there is one.
#pragma once

#include "store/cdb_table.h"
#include "store/loan_record.h"
#include "support/result.h"

#include <string>

namespace rova::exchange {

std::string recordText(const store::LoanRecord& record);

// The text of the table's current record; a failure when there is none.
Result<std::string> recordText(const store::CdbTable& table);

} // namespace rova::exchange
