// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// beside the target, are flushed to disk, and the temporary file is renamed over the target only when
// all of it was written; the folder is then flushed too, so that the rename survives a power cut. On
// any failure the target keeps its old contents and the temporary file is removed. A target that is a
// symbolic link is written through to the file it leads to, and stays a link.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace rova {

// The steps of an atomic write, in their order.
enum class WriteStep {
    Create,  // the temporary file beside the target
    Write,   // the bytes, in one or more pieces
    Replace, // the rename over the target
};

struct WriteResult {
    WriteResult() = default;
    WriteResult(bool succeeded, std::string why, std::error_code reason = {})
        : ok(succeeded), error(std::move(why)), code(reason) {}

    bool ok = true;
    std::string error;    // what went wrong, for the user, when !ok
    std::error_code code; // the system's reason, when the system gave one
    // The step that failed, when a writer knows it: a failed Create means no file could be made there
    // at all (a missing or read-only folder), while later steps fail part-way.
    std::optional<WriteStep> failedStep;

    explicit operator bool() const { return ok; }
};

// Writes files whole. The program uses AtomicFileWriter; tests substitute one that fails
// (tests/common/failing_writer.h).
class FileWriter {
public:
    virtual ~FileWriter() = default;
    virtual WriteResult write(const std::filesystem::path& target, std::string_view bytes) = 0;

    // Puts written, a complete file beside target (the same folder, so the same file system), in
    // target's place as write does in its last step: through a symbolic link to the file it leads to,
    // and flushed to disk. For a caller that prepares several files before it replaces any of them.
    virtual WriteResult replace(const std::filesystem::path& written, const std::filesystem::path& target);
};

class AtomicFileWriter : public FileWriter {
public:
    WriteResult write(const std::filesystem::path& target, std::string_view bytes) override;
    WriteResult replace(const std::filesystem::path& written, const std::filesystem::path& target) override;

protected:
    // Asked before each step; an error makes the step fail with it, as the system's own error would.
    // At WriteStep::Write, written is how many bytes the temporary file holds and count how many are
    // about to be written, which may be lowered. The program's writer lets every step through.
    virtual std::error_code beforeStep(WriteStep step, std::size_t written, std::size_t& count);
};

// The file a path leads to: the path itself, or for a symbolic link (a chain of them) the final
// target, relative links taken from the link's own folder. A link that leads nowhere gives the path
// it names, where a write creates the file.
std::filesystem::path finalTarget(const std::filesystem::path& path);

// The writer the program uses unless it is handed another.
FileWriter& defaultFileWriter();

// Convenience: defaultFileWriter().write(target, bytes).
WriteResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace rova
