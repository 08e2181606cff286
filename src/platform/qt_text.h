// The program's boundary between its engine text (Windows-1252 bytes in std::string) and Qt's
// QString, used by the windows, the clipboard and the file dialogs; and between native paths and
// QString.
#pragma once

#include <QString>
#include <QStringView>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rova::platform {

// Windows-1252 bytes to QString: every byte becomes one character.
QString toQString(std::string_view cp1252);

// QString to Windows-1252 bytes: a character without a byte (also a lone surrogate) becomes "?".
std::string fromQString(QStringView text);
// The same, or nothing when some character has no Windows-1252 byte: for a value to be stored, which
// must not silently change.
std::optional<std::string> fromQStringExact(QStringView text);

QString pathToQString(const std::filesystem::path& path);
std::filesystem::path qStringToPath(const QString& text);

} // namespace rova::platform
