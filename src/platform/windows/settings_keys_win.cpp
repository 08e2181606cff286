// The settings stores in the registry.
#include "platform/settings_keys.h"

#include <QChar>
#include <windows.h>

namespace rova::platform::detail {

namespace {

// Any root other than CurrentUser maps to the local machine hive.
HKEY hive(RegRoot root) {
    return root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// The pointer is valid only while text lives, so callers pass it straight into a registry call.
const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

} // namespace

// The registry key as QSettings names it.
std::unique_ptr<QSettings> openKey(RegRoot root, const std::filesystem::path&, const QString& path,
                                   bool forWriting) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive(root), wide(path), 0, forWriting ? KEY_READ | KEY_WRITE : KEY_READ, &key) !=
        ERROR_SUCCESS)
        return nullptr;
    RegCloseKey(key);
    const QString hiveName = root == RegRoot::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                                          : QStringLiteral("HKEY_LOCAL_MACHINE");
    return std::make_unique<QSettings>(hiveName + QLatin1Char('\\') + path, QSettings::NativeFormat);
}

void createKey(RegRoot root, const std::filesystem::path&, const QString& path) {
    HKEY key = nullptr;
    // A key that exists but denies access is left alone; otherwise it is created with read and
    // write access, and a failure is ignored.
    if (RegOpenKeyExW(hive(root), wide(path), 0, 0, &key) == ERROR_ACCESS_DENIED)
        return;
    if (key)
        RegCloseKey(key);
    if (RegCreateKeyExW(hive(root), wide(path), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
}

// The value goes to QSettings unchanged as an int.
QVariant storedNumber(int value) {
    return QVariant(value);
}

QString joinedList(const QStringList& parts) {
    // Parts are joined with NUL characters, so {"a", "b"} becomes a, NUL, b.
    return parts.join(QChar(0));
}

} // namespace rova::platform::detail
