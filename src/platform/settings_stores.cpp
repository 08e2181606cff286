/*
 * Reads and writes named values through QSettings opened at a key by the system-specific detail
 * functions. fileOf picks the user's or the machine's file for the root, and the value types are
 * converted in both directions. Names of existing values are matched without regard to case, and
 * writes reuse the name as it is stored, so "Width" and "width" never become two values.
 */
#include "settings_stores.h"

#include "platform/settings_keys.h"

#include <QByteArray>
#include <QSettings>
#include <QStringList>
#include <memory>

namespace rova::platform {

namespace detail {

// Returns the first match in list order; an empty result means no match.
QString findName(const QStringList& names, const QString& name) {
    for (const QString& candidate : names)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    return QString();
}

} // namespace detail

SettingsStores::SettingsStores(const Environment& env)
    : SettingsStores(env.userSettingsFile, env.machineSettingsFile) {}

SettingsStores::SettingsStores(std::filesystem::path userFile, std::filesystem::path machineFile)
    : userFile_(std::move(userFile)), machineFile_(std::move(machineFile)) {}

QVariant SettingsStores::getRegValue(RegRoot root, const QString& path, const QString& name,
                                     const QVariant& defaultValue) const {
    // Opened read-only; when the key is missing or its file cannot be read, the caller's default
    // comes back instead of the empty text.
    const auto settings = detail::openKey(root, fileOf(root), path, false);
    if (!settings)
        return defaultValue;
    const QString stored = detail::findName(settings->childKeys(), name);
    // A key that opens but lacks the value gives the empty text, not the default.
    if (stored.isEmpty())
        return QString(QLatin1String(""));
    const QVariant value = settings->value(stored);
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
        // Unsigned numbers come back as int: 4294967295 gives -1.
        return QVariant(static_cast<int>(value.toUInt()));
    case QMetaType::QStringList:
        // A comma-separated value that QSettings read as a list is joined back with ", ".
        return detail::joinedList(value.toStringList());
    default:
        return QString(QLatin1String(""));
    }
}

RegWriteResult SettingsStores::setRegValue(RegRoot root, const QString& path, const QString& name,
                                           const QVariant& value) {
    const auto settings = detail::openKey(root, fileOf(root), path, true);
    // A key that cannot be opened for writing gives written false with no failure; only an
    // unsupported type sets a failure.
    if (!settings)
        return {};
    QVariant stored;
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        stored = value;
        break;
    case QMetaType::Short:
    case QMetaType::Int:
        // A short widens to int; off Windows storedNumber keeps it as decimal text, so getRegValue
        // later returns that text.
        stored = detail::storedNumber(value.toInt());
        break;
    case QMetaType::UChar:
        // A single uchar becomes a one-byte QByteArray holding that byte value.
        stored = QByteArray(1, static_cast<char>(value.value<uchar>()));
        break;
    default:
        return {false, support::failureFrom(support::kUnsupportedValueType)};
    }
    const QString existing = detail::findName(settings->childKeys(), name);
    settings->setValue(existing.isEmpty() ? name : existing, stored);
    // sync writes the file now, so that status() reports a failed write in this result.
    settings->sync();
    return {settings->status() == QSettings::NoError, std::nullopt};
}

void SettingsStores::ensureRegKey(RegRoot root, const QString& path) {
    detail::createKey(root, fileOf(root), path);
}

const std::filesystem::path& SettingsStores::fileOf(RegRoot root) const {
    // Any root other than CurrentUser uses the machine's file.
    return root == RegRoot::CurrentUser ? userFile_ : machineFile_;
}

} // namespace rova::platform
