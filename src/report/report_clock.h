// The print time in a report's footer: the system's short date (with the full year) and its time
// with seconds.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <string>

namespace rova::report {

std::string generalDateTime(const QDateTime& when, const QLocale& locale = QLocale::system());

} // namespace rova::report
