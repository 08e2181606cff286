// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// beside the target, are flushed to disk, and the temporary file is renamed over the target only when
// all of it was written. On any failure the target keeps its old contents and the temporary file is
// removed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rova {

struct WriteResult {
    bool ok = true;
    std::string error; // what went wrong, for the user, when !ok

    explicit operator bool() const { return ok; }
};

// Writes files whole. The program uses AtomicFileWriter; tests substitute writers that fail.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    virtual WriteResult write(const std::filesystem::path& target, std::string_view bytes) = 0;
};

class AtomicFileWriter : public FileWriter {
public:
    WriteResult write(const std::filesystem::path& target, std::string_view bytes) override;
};

// The writer the program uses unless it is handed another.
FileWriter& defaultFileWriter();

// Convenience: defaultFileWriter().write(target, bytes).
WriteResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace rova
