/*
 * Formats a moment for a report footer as the locale's short date, widened to a four-digit year,
 * then a space and the locale's long time format with the time zone removed.
 */
#include "report_clock.h"

#include "platform/qt_text.h"

#include <QRegularExpression>

namespace rova::report {

std::string generalDateTime(const QDateTime& when, const QLocale& locale) {
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // A printed report names the whole year.
    if (!dateFormat.contains(QStringLiteral("yyyy")))
        dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    // The regular expression drops each run of "t" letters with any whitespace before it, so a
    // format ending in " t" loses that part.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Without the time zone.
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return platform::fromQString(locale.toString(when.date(), dateFormat) + QLatin1Char(' ') +
                                 locale.toString(when.time(), timeFormat.trimmed()));
}

} // namespace rova::report
