// The amortization report of what the amortization window shows: its overview as the labels read, the
// texts its lists show and its table as the grid holds it, heading row first.
#pragma once

#include "report/report_builder.h"

namespace rova::app {

class AmortDialog;

report::AmortReport amortReportOf(const AmortDialog& window);

} // namespace rova::app
