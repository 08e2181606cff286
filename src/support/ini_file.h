// The program's INI file (tallyrateplus.ini in the data folder): readIni and writeIni with the
// profile functions' behaviour, every write replacing the file whole through the atomic writer, and
// the INI keys the program uses, with their defaults.
#pragma once

#include "support/atomic_file.h"
#include "support/prompts.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rova::support {

// One value of the INI file: its section, key and the value read when it is missing.
struct IniSetting {
    const char* section;
    const char* key;
    const char* defaultValue;
};

namespace ini {

inline constexpr const char* kMain = "Main";
inline constexpr const char* kForm = "Form";

// "Main". The backup folder's default depends on the data folder: see defaultBackupPath.
inline constexpr const char* kBackupPath = "BackupPath";
inline constexpr IniSetting kDataPath{kMain, "DataPath", ""}; // written empty, never read
inline constexpr IniSetting kExportFile{kMain, "ExportFile", ""};
inline constexpr IniSetting kExportFields{kMain, "ExportFields", ""};
inline constexpr IniSetting kExportRange{kMain, "ExportRange", "0"};
inline constexpr IniSetting kExportDelim{kMain, "ExportDelim", "0"};
inline constexpr IniSetting kExportDelimCustom{kMain, "ExportDelimCustom", ""};
inline constexpr IniSetting kImportFile{kMain, "ImportFile", ""};
inline constexpr IniSetting kImportFields{kMain, "ImportFields", ""};
inline constexpr IniSetting kImportHeaderRow{kMain, "ImportHeaderRow", "0"};
inline constexpr IniSetting kExportAmortFile{kMain, "ExportAmortFile", ""};
inline constexpr IniSetting kExportAmortDelim{kMain, "ExportAmortDelim", "0"};
inline constexpr IniSetting kExportAmortDelimCustom{kMain, "ExportAmortDelimCustom", ""};
inline constexpr IniSetting kPrintRange{kMain, "PrintRange", "0"};
inline constexpr IniSetting kPrintFormat{kMain, "PrintFormat", "1"};
inline constexpr IniSetting kPrintNewPage{kMain, "PrintNewPage", "0"};
inline constexpr IniSetting kPrintFields{kMain, "PrintFields", ""};
inline constexpr IniSetting kPrintRowUL{kMain, "PrintRowUL", "0"};

// "Form": the main window's position and size in twips; absent, the window keeps its own.
inline constexpr IniSetting kLeft{kForm, "Left", ""};
inline constexpr IniSetting kTop{kForm, "Top", ""};
inline constexpr IniSetting kWidth{kForm, "Width", ""};
inline constexpr IniSetting kHeight{kForm, "Height", ""};

// The default of "Main"/BackupPath: the data folder + "Backup" + separator, as the platform's own
// text (pathToText).
std::string defaultBackupPath(const std::filesystem::path& dataFolder);

} // namespace ini

// The INI file of a data folder: data folder + "tallyrateplus.ini".
std::filesystem::path iniFilePath(const std::filesystem::path& dataFolder);

// The longest value readIni returns; longer values come back cut.
inline constexpr std::size_t kIniValueMax = 254;

class IniFile {
public:
    IniFile(std::filesystem::path file, Prompts& prompts, FileWriter& writer = defaultFileWriter())
        : file_(std::move(file)), prompts_(prompts), writer_(writer) {}

    // The value, or defaultValue when the file, the section or the key is missing; either is cut to
    // kIniValueMax characters (and the default loses trailing blanks, as the profile reader does). A
    // file that exists but cannot be read shows "An error occurred while reading the INI file." and
    // gives the empty text. The message is shown once for a run of failed reads: the reads that
    // follow it without a good one in between fail silently.
    std::string readIni(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    std::string readIni(const IniSetting& setting) const {
        return readIni(setting.section, setting.key, setting.defaultValue);
    }

    // Writes section/key = value, creating the file and the section as needed; returns 1 when done.
    // A write that fails (the folder is missing or read-only, the disk is full, the name or value
    // cannot be stored) shows "An error occurred while writing to the ini file." and returns 0; an
    // existing file that cannot be read is left alone, with "An error occurred while writing to the INI
    // file.", and gives 0. As with reading, a run of failed writes shows its message once (a full disk
    // fails every key of a group of writes alike).
    int writeIni(std::string_view section, std::string_view key, std::string_view value);
    int writeIni(const IniSetting& setting, std::string_view value) {
        return writeIni(setting.section, setting.key, value);
    }

    // The keys of a section, read in one go; none when the file or the section is missing or the file
    // cannot be read (a read failure is shown as readIni shows it).
    std::vector<std::string> keysIn(std::string_view section) const;

    const std::filesystem::path& path() const { return file_; }

private:
    std::filesystem::path file_;
    Prompts& prompts_;
    FileWriter& writer_;
    mutable bool readFailing_ = false;
    bool writeFailing_ = false;
};

} // namespace rova::support
