/*
 * Binds IniDocument to one file on disk: each call reads the whole file again and parses it, and a
 * write hands the complete new text to the FileWriter, so no file content is kept between calls.
 * The only state is readFailing_ and writeFailing_, which let a run of failures show one message;
 * a read that does not fail clears its flag, and a successful write clears the other.
 */
#include "ini_file.h"

#include "ini_document.h"
#include "product.h"
#include "text_encoding.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace rova::support {

namespace {

enum class ReadState { Missing, Read, Failed };

ReadState readWhole(const std::filesystem::path& file, std::string& bytes) {
    std::error_code ec;
    // not_found is checked before ec, so a missing file counts as Missing whatever ec holds.
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return ReadState::Missing;
    if (ec || !std::filesystem::is_regular_file(status))
        return ReadState::Failed;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return ReadState::Failed;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading to the end sets eofbit, so only badbit marks a failed read.
    return in.bad() ? ReadState::Failed : ReadState::Read;
}

std::string cut(std::string_view value) {
    return std::string(value.substr(0, kIniValueMax));
}

} // namespace

std::string ini::defaultBackupPath(const std::filesystem::path& dataFolder) {
    return pathToText(dataFolder / "Backup" / "");
}

std::filesystem::path iniFilePath(const std::filesystem::path& dataFolder) {
    return dataFolder / kIniFileName;
}

std::string IniFile::readIni(std::string_view section, std::string_view key,
                             std::string_view defaultValue) const {
    std::string bytes;
    const ReadState state = readWhole(file_, bytes);
    // The previous flag decides whether the message is shown; the new one records whether this
    // read failed.
    const bool alreadyShown = std::exchange(readFailing_, state == ReadState::Failed);
    switch (state) {
    case ReadState::Failed:
        if (!alreadyShown)
            prompts_.message(Message{"Error", "An error occurred while reading the INI file.", Buttons::Ok,
                                     Icon::Exclamation});
        // A failed read gives the empty text, not the default.
        return "";
    case ReadState::Read:
        if (auto value = IniDocument::parse(bytes).get(section, key))
            return cut(*value);
        break;
    case ReadState::Missing:
        break;
    }
    // Only the default loses its trailing spaces and tabs; a stored value has already been trimmed
    // by the parser.
    while (!defaultValue.empty() && (defaultValue.back() == ' ' || defaultValue.back() == '\t'))
        defaultValue.remove_suffix(1);
    return cut(defaultValue);
}

std::vector<std::string> IniFile::keysIn(std::string_view section) const {
    std::string bytes;
    const ReadState state = readWhole(file_, bytes);
    const bool alreadyShown = std::exchange(readFailing_, state == ReadState::Failed);
    if (state == ReadState::Failed && !alreadyShown)
        prompts_.message(Message{"Error", "An error occurred while reading the INI file.", Buttons::Ok,
                                 Icon::Exclamation});
    if (state != ReadState::Read)
        return {};
    return IniDocument::parse(bytes).keys(section);
}

int IniFile::writeIni(std::string_view section, std::string_view key, std::string_view value) {
    std::string bytes;
    // A missing file is not an error here: bytes stay empty, so the document starts empty and
    // writing it creates the file.
    if (readWhole(file_, bytes) == ReadState::Failed) {
        if (!std::exchange(writeFailing_, true))
            prompts_.message(Message{"Error", "An error occurred while writing to the INI file.", Buttons::Ok,
                                     Icon::Exclamation});
        return 0;
    }
    IniDocument doc = IniDocument::parse(bytes);
    bool written = doc.set(section, key, value);
    if (written) {
        const std::string text = doc.text();
        // When the new text equals the file's bytes the writer is not called and the write counts
        // as done.
        written = text == bytes || writer_.write(file_, text);
    }
    if (!written) {
        if (!std::exchange(writeFailing_, true))
            prompts_.inform("An error occurred while writing to the ini file.");
        return 0;
    }
    writeFailing_ = false;
    return 1;
}

} // namespace rova::support
