// The user's and the machine's settings stores under the key "Software\Corvane\Tallyrate": the
// registry's current-user and local-machine hives on Windows; elsewhere two INI files (see
// xdgSettingsFiles), the user's and the one an installer writes for the machine. Below the product
// key, further key levels are groups of the file. Value names match without regard to case.
#pragma once

#include "support/environment.h"
#include "support/failure.h"

#include <QString>
#include <QVariant>
#include <filesystem>
#include <optional>

namespace rova::platform {

enum class RegRoot { CurrentUser, LocalMachine };

// Value kinds as the stores keep them: text (QString), a 32-bit number (int), bytes (QByteArray).
struct RegWriteResult {
    bool written = false;
    std::optional<support::Failure> failure; // kUnsupportedValueType

    explicit operator bool() const { return written; }
};

class SettingsStores {
public:
    // The stores named by the environment (the files are unused on Windows).
    explicit SettingsStores(const Environment& env);
    SettingsStores(std::filesystem::path userFile, std::filesystem::path machineFile);

    // The value of name under path: text, a number (int) or bytes (QByteArray). A key that cannot be
    // opened gives defaultValue (an invalid QVariant when none is given); an existing key without the
    // value, or with a value of any other kind, gives the empty text. Off Windows the files keep text
    // only, so a number comes back as its decimal text, and a multi-string (a list the file holds
    // with commas) as its parts joined by ", ".
    QVariant getRegValue(RegRoot root, const QString& path, const QString& name,
                         const QVariant& defaultValue = QVariant()) const;

    // Stores value under an existing key: text as text; a 16- or 32-bit whole number (short, int) as
    // a 32-bit number; one byte (uchar) or QByteArray as bytes. Any other kind writes nothing and
    // fails with kUnsupportedValueType. written is false when the key cannot be opened for
    // writing or the store was not saved.
    RegWriteResult setRegValue(RegRoot root, const QString& path, const QString& name, const QVariant& value);

    // Creates the key when it does not exist (off Windows: the store's file, with its folders).
    void ensureRegKey(RegRoot root, const QString& path);

private:
    const std::filesystem::path& fileOf(RegRoot root) const;

    std::filesystem::path userFile_;
    std::filesystem::path machineFile_;
};

} // namespace rova::platform
