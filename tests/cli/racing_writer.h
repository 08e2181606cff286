// Another program (a synchronisation) that writes a data file while a command saves: just before the
// loan file is written, their file gets their bytes. Records which files the command wrote.
#pragma once

#include "common/temp_dir.h"
#include "support/atomic_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rova::test {

class RacingWriter : public FileWriter {
public:
    RacingWriter(std::filesystem::path theirs, std::string bytes)
        : theirBytes(std::move(bytes)), theirs_(std::move(theirs)) {}

    WriteResult write(const std::filesystem::path& target, std::string_view bytes) override {
        if (target.filename() == "TallyrateDB.cdb")
            writeFile(theirs_, theirBytes);
        written.push_back(target.filename().string());
        return AtomicFileWriter().write(target, bytes);
    }

    const std::string theirBytes;
    std::vector<std::string> written; // file names, in order

private:
    std::filesystem::path theirs_;
};

} // namespace rova::test
