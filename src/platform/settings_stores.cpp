#include "settings_stores.h"

#include "platform/qt_text.h"
#include "support/product.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace rova::platform {

namespace {

QString findName(const QStringList& names, const QString& name) {
    for (const QString& candidate : names)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    return QString();
}

#ifdef Q_OS_WIN

HKEY hive(RegRoot root) {
    return root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The registry key as QSettings names it, when the key can be opened with the given rights.
std::unique_ptr<QSettings> openKey(RegRoot root, const QString& path, bool forWriting) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive(root), wide(path), 0, forWriting ? KEY_READ | KEY_WRITE : KEY_READ, &key) !=
        ERROR_SUCCESS)
        return nullptr;
    RegCloseKey(key);
    const QString hiveName = root == RegRoot::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                                          : QStringLiteral("HKEY_LOCAL_MACHINE");
    return std::make_unique<QSettings>(hiveName + QLatin1Char('\\') + path, QSettings::NativeFormat);
}

#else

// The group of a key path below the product key; nothing for a path outside it.
std::optional<QStringList> groupsOf(const QString& path) {
    QStringList parts = QString(path)
                            .replace(QLatin1Char('/'), QLatin1Char('\\'))
                            .split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const QStringList product = QString::fromLatin1(support::kSettingsKey).split(QLatin1Char('\\'));
    if (parts.size() < product.size())
        return std::nullopt;
    for (qsizetype i = 0; i < product.size(); ++i)
        if (parts[i].compare(product[i], Qt::CaseInsensitive) != 0)
            return std::nullopt;
    return parts.mid(product.size());
}

#endif

} // namespace

SettingsStores::SettingsStores(const Environment& env)
    : SettingsStores(env.userSettingsFile, env.machineSettingsFile) {}

SettingsStores::SettingsStores(std::filesystem::path userFile, std::filesystem::path machineFile)
    : userFile_(std::move(userFile)), machineFile_(std::move(machineFile)) {}

#ifndef Q_OS_WIN

namespace {

// The store's file opened at the key, when the key can be opened with the given rights.
std::unique_ptr<QSettings> openKey(const std::filesystem::path& file, const QString& path, bool forWriting) {
    const auto groups = groupsOf(path);
    if (!groups || file.empty())
        return nullptr;
    const QString name = pathToQString(file);
    const QFileInfo info(name);
    if (!info.isFile() || !info.isReadable() || (forWriting && !info.isWritable()))
        return nullptr;
    auto settings = std::make_unique<QSettings>(name, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        return nullptr;
    for (const QString& group : *groups) {
        const QString existing = findName(settings->childGroups(), group);
        settings->beginGroup(existing.isEmpty() ? group : existing);
    }
    return settings;
}

} // namespace

#endif

QVariant SettingsStores::GetRegValue(RegRoot root, const QString& path, const QString& name,
                                     const QVariant& defaultValue) const {
#ifdef Q_OS_WIN
    const auto settings = openKey(root, path, false);
#else
    const auto settings = openKey(root == RegRoot::CurrentUser ? userFile_ : machineFile_, path, false);
#endif
    if (!settings)
        return defaultValue;
    const QString stored = findName(settings->childKeys(), name);
    if (stored.isEmpty())
        return QString(QLatin1String(""));
    const QVariant value = settings->value(stored);
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
        return QVariant(static_cast<int>(value.toUInt()));
    case QMetaType::QStringList:
#ifdef Q_OS_WIN
        return value.toStringList().join(QChar(0));
#else
        return value.toStringList().join(QStringLiteral(", "));
#endif
    default:
        return QString(QLatin1String(""));
    }
}

RegWriteResult SettingsStores::SetRegValue(RegRoot root, const QString& path, const QString& name,
                                           const QVariant& value) {
#ifdef Q_OS_WIN
    const auto settings = openKey(root, path, true);
#else
    const auto settings = openKey(root == RegRoot::CurrentUser ? userFile_ : machineFile_, path, true);
#endif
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
#ifdef Q_OS_WIN
        stored = QVariant(value.toInt());
#else
        stored = QString::number(value.toInt()); // what the file keeps, also for this process
#endif
        break;
    case QMetaType::UChar:
        stored = QByteArray(1, static_cast<char>(value.value<uchar>()));
        break;
    default:
        return {false, support::failureFrom(support::kUnsupportedValueType)};
    }
    const QString existing = findName(settings->childKeys(), name);
    settings->setValue(existing.isEmpty() ? name : existing, stored);
    settings->sync();
    return {settings->status() == QSettings::NoError, std::nullopt};
}

void SettingsStores::EnsureRegKey(RegRoot root, const QString& path) {
#ifdef Q_OS_WIN
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive(root), wide(path), 0, 0, &key) == ERROR_ACCESS_DENIED)
        return;
    if (key)
        RegCloseKey(key);
    if (RegCreateKeyExW(hive(root), wide(path), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
#else
    const std::filesystem::path& file = root == RegRoot::CurrentUser ? userFile_ : machineFile_;
    if (!groupsOf(path) || file.empty())
        return;
    const QString name = pathToQString(file);
    if (QFileInfo::exists(name))
        return;
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile created(name);
    if (created.open(QIODevice::WriteOnly))
        created.close();
#endif
}

} // namespace rova::platform
