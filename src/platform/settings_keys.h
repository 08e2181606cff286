// Where the settings stores keep their keys: the registry on Windows, an INI file per scope
// elsewhere. Each system's file (windows/, linux/) implements these for SettingsStores.
#pragma once

#include "platform/settings_stores.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <filesystem>
#include <memory>

namespace rova::platform::detail {

// The entry of names that matches name without regard to letter case; empty when none does.
QString findName(const QStringList& names, const QString& name);

// The key opened through QSettings when it exists and can be opened with the given rights; file is
// the scope's store file (unused on Windows).
std::unique_ptr<QSettings> openKey(RegRoot root, const std::filesystem::path& file, const QString& path,
                                   bool forWriting);

// Creates the key when it does not exist (off Windows: the store's file, with its folders).
void createKey(RegRoot root, const std::filesystem::path& file, const QString& path);

// A whole number as the store keeps it: a number in the registry, its decimal text in a file.
QVariant storedNumber(int value);

// A list of texts (a multi-string) as getRegValue gives it back.
QString joinedList(const QStringList& parts);

} // namespace rova::platform::detail
