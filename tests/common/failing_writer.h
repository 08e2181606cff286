// The atomic writer with one of its steps made to fail as the system would fail it: the temporary
// file cannot be created (a read-only folder), the disk fills after some bytes, or the rename is
// refused. The writer's own clean-up runs, so a test sees what the program would leave behind. Runs
// the same for root, whom permissions do not stop.
#pragma once

#include "support/atomic_file.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

namespace rova::test {

class FailingWriter : public AtomicFileWriter {
public:
    enum class FailAt { Nothing, Create, Write, Replace };

    FailingWriter() = default;
    explicit FailingWriter(FailAt at, std::size_t roomLeft = 0) : failAt(at), room(roomLeft) {}

    WriteResult write(const std::filesystem::path& target, std::string_view bytes) override {
        attempts.push_back(target);
        failing_ = failAt != FailAt::Nothing && (!failOn || failOn(target));
        inWrite_ = true;
        const WriteResult result = AtomicFileWriter::write(target, bytes);
        inWrite_ = false;
        return result;
    }
    WriteResult replace(const std::filesystem::path& written, const std::filesystem::path& target) override {
        // A caller's own rename of a file it prepared fails like the writer's last step.
        if (!inWrite_)
            failing_ = failAt == FailAt::Replace && (!failOn || failOn(target));
        return AtomicFileWriter::replace(written, target);
    }

    FailAt failAt = FailAt::Nothing;
    std::size_t room = 0; // FailAt::Write: the bytes the disk takes before it is full
    std::function<bool(const std::filesystem::path&)> failOn; // which targets fail (all when empty)
    std::vector<std::filesystem::path> attempts;              // every target write was asked for

protected:
    std::error_code beforeStep(WriteStep step, std::size_t written, std::size_t& count) override {
        if (!failing_)
            return {};
        switch (failAt) {
        case FailAt::Create:
            if (step == WriteStep::Create)
                return std::make_error_code(std::errc::read_only_file_system);
            break;
        case FailAt::Write:
            if (step == WriteStep::Write) {
                if (written >= room)
                    return std::make_error_code(std::errc::no_space_on_device);
                count = std::min(count, room - written);
            }
            break;
        case FailAt::Replace:
            if (step == WriteStep::Replace)
                return std::make_error_code(std::errc::permission_denied);
            break;
        case FailAt::Nothing:
            break;
        }
        return {};
    }

private:
    bool failing_ = false;
    bool inWrite_ = false;
};

} // namespace rova::test
