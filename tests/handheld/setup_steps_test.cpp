// The set-up's file copies replace the user's files through the atomic writer.
#include "common/failing_writer.h"
#include "common/temp_dir.h"
#include "handheld/setup_steps.h"

#include <gtest/gtest.h>

namespace {

using rova::handheld::detail::copyFile;
using rova::handheld::detail::StepFailure;
using rova::test::FailingWriter;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
namespace fs = std::filesystem;

// The destination is a symbolic link into another folder. After the copy, the link must still be a
// link and its target must hold the shipped bytes, so the copy writes through the link instead of
// replacing it.
TEST(SetupCopy, ReplacesTheFileAtTheEndOfALinkAndKeepsTheLink) {
    TempDir dir;
    writeFile(dir / "shipped.cdb", "shipped");
    fs::create_directories(dir / "elsewhere");
    writeFile(dir / "elsewhere" / "TallyrateDB.cdb", "old");
    fs::create_symlink(dir / "elsewhere" / "TallyrateDB.cdb", dir / "TallyrateDB.cdb");
    copyFile(dir / "shipped.cdb", dir / "TallyrateDB.cdb");
    EXPECT_TRUE(fs::is_symlink(dir / "TallyrateDB.cdb"));
    EXPECT_EQ(readFile(dir / "elsewhere" / "TallyrateDB.cdb"), "shipped");
}

// The injected writer fails at each stage in turn: create, write, replace. In every case copyFile
// must throw a StepFailure whose description names the destination. The user's file must be left
// as it was, and exactly one attempt, aimed at the destination, must be recorded.
TEST(SetupCopy, ACopyThatCannotBeWrittenFailsTheStepAndKeepsTheOldFile) {
    for (const auto at :
         {FailingWriter::FailAt::Create, FailingWriter::FailAt::Write, FailingWriter::FailAt::Replace}) {
        SCOPED_TRACE(static_cast<int>(at));
        TempDir dir;
        writeFile(dir / "shipped.cdb", "shipped");
        writeFile(dir / "TallyrateDB.cdb", "the user's");
        FailingWriter writer(at);
        try {
            copyFile(dir / "shipped.cdb", dir / "TallyrateDB.cdb", writer);
            ADD_FAILURE() << "the copy did not fail";
        } catch (const StepFailure& failed) {
            EXPECT_NE(failed.failure.description.find((dir / "TallyrateDB.cdb").string()), std::string::npos)
                << failed.failure.description;
        }
        EXPECT_EQ(readFile(dir / "TallyrateDB.cdb"), "the user's");
        EXPECT_EQ(writer.attempts, std::vector<fs::path>{dir / "TallyrateDB.cdb"});
    }
}

} // namespace
