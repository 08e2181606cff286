// The settings stores in INI files, one per scope (the XDG configuration folders).
#include "platform/qt_text.h"
#include "platform/settings_keys.h"
#include "support/product.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace rova::platform::detail {

namespace {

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

} // namespace

// The store's file opened at the key's group.
std::unique_ptr<QSettings> openKey(RegRoot, const std::filesystem::path& file, const QString& path,
                                   bool forWriting) {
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

void createKey(RegRoot, const std::filesystem::path& file, const QString& path) {
    if (!groupsOf(path) || file.empty())
        return;
    const QString name = pathToQString(file);
    if (QFileInfo::exists(name))
        return;
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile created(name);
    if (created.open(QIODevice::WriteOnly))
        created.close();
}

QVariant storedNumber(int value) {
    return QString::number(value); // what the file keeps, also for this process
}

QString joinedList(const QStringList& parts) {
    return parts.join(QStringLiteral(", "));
}

} // namespace rova::platform::detail
