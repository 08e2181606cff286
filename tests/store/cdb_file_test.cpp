/*
 * Tests the CDB text-file helpers. It covers how bytes are cut into lines and how a header is
 * built, either fresh or by rewriting an existing file's "#" lines for a given record count, field
 * count and field type. It also covers how the CDI copy is made from a CDB file by clearing each
 * record's identity and writing the result beside the source. The header comparisons append "\r\n"
 * to the built header because it never ends with a line break of its own. Files live in a
 * temporary directory, and one test uses a failing writer to see which path a write tries.
 */
#include "common/temp_dir.h"
#include "store/cdb_file.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>

namespace rova::store {
namespace {

using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;

// A lone LF stays inside its line, and "a\r\r\n" gives "a" then an empty line. An empty input
// gives no lines, and a final break adds no empty line.
TEST(CdbLines, CrLfAndLoneCrEndLinesButLoneLfDoesNot) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\r\nc", {"a\nb", "c"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\r\n", {"a", ""}},
        {"\n", {"\n"}},
    };
    for (const Case& c : cases) {
        const auto got = splitLines(c.bytes);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.lines)
            << testing::PrintToString(c.bytes);
    }
}

// Declarations 1 to n of the given type, each followed by CR LF.
std::string declarations(int from, int to, char type) {
    // For example, declarations(1, 2, 'N') gives "#FLDNUM:1 TYPE:N SIZE:0" and "#FLDNUM:2 TYPE:N
    // SIZE:0", each ending in CR LF.
    std::string s;
    for (int i = from; i <= to; ++i)
        s += "#FLDNUM:" + std::to_string(i) + " TYPE:" + type + " SIZE:0\r\n";
    return s;
}

const std::string kTop = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n";

TEST(CdbHeader, FileCreatedFromNothing) {
    // A fresh header for 3 records and 7 fields of type N has the top lines, the two counts,
    // MERGE, then declarations 1 to 7.
    const std::string expected =
        kTop + "#FLDCNT: 7\r\n#RECCNT: 3\r\n#SYNCMODE: MERGE\r\n" + declarations(1, 7, 'N');
    // The built header leaves off its final CR LF, so the test adds one before comparing.
    EXPECT_EQ(freshCdbHeader(3, 7, 'N') + "\r\n", expected);
    EXPECT_EQ(buildCdbHeaderFrom(std::nullopt, 3, 7, 'N') + "\r\n", expected);
    EXPECT_EQ(buildCdbHeaderFrom("", 3, 7, 'N') + "\r\n", expected) << "an empty file";
    // A file whose first line is a record and not a "#" line counts as having no header.
    EXPECT_EQ(buildCdbHeaderFrom("0x00000001,0x0000,\"k\"\r\n", 3, 7, 'N') + "\r\n", expected)
        << "a file without header lines gets a whole header, not declarations alone";

    TempDir dir;
    // A file that does not exist gives the same fresh header.
    EXPECT_EQ(buildCdbHeader(dir / "missing.cdb", 3, 7, 'N') + "\r\n", expected);
}

TEST(CdbHeader, RewritingKeepsLinesPutsInCountsAndAddsDeclarations) {
    struct Case {
        const char* what;
        std::string file;
        std::string header;
    };
    // Counts replace existing #FLDCNT and #RECCNT lines where they stand and are not added when
    // absent. Missing declarations are appended at the end of the header.
    const Case cases[] = {
        {"declarations 21 to 23 are added and the counts put in",
         kTop + "#FLDCNT: 20\r\n#RECCNT: 9\r\n#SYNCMODE: MERGE\r\n" + declarations(1, 20, 'S') +
             "0x1,rest\r\n",
         kTop + "#FLDCNT: 23\r\n#RECCNT: 2\r\n#SYNCMODE: MERGE\r\n" + declarations(1, 23, 'S')},
        {"any other sync mode becomes MERGE; unknown lines stay in place",
         "#CDBID: CASL\r\n#SYNCMODE: REPLACE\r\n#OWNER: handheld\r\n#FLDCNT: 23\r\n#RECCNT: 0\r\n" +
             declarations(1, 23, 'S'),
         "#CDBID: CASL\r\n#SYNCMODE: MERGE\r\n#OWNER: handheld\r\n#FLDCNT: 23\r\n#RECCNT: 2\r\n" +
             declarations(1, 23, 'S')},
        {"a repeated line is written once, also when its replacement repeats",
         kTop + "#MINREV: 0\r\n#FLDCNT: 23\r\n#RECCNT: 5\r\n#RECCNT: 6\r\n#SYNCMODE: X\r\n" +
             declarations(1, 23, 'S'),
         kTop + "#FLDCNT: 23\r\n#RECCNT: 2\r\n#SYNCMODE: MERGE\r\n" + declarations(1, 23, 'S')},
        {"the header ends at the first line without #; later # lines are not header",
         kTop + "#FLDCNT: 23\r\n\r\n#RECCNT: 7\r\n", kTop + "#FLDCNT: 23\r\n" + declarations(1, 23, 'S')},
        {"lone CR line ends are read; declarations after the last one found",
         "#CDBID: CASL\r#FLDNUM:1 TYPE:S SIZE:0\r#FLDNUM:2 TYPE:S SIZE:0\r#RECCNT: 1",
         "#CDBID: CASL\r\n#FLDNUM:1 TYPE:S SIZE:0\r\n#FLDNUM:2 TYPE:S SIZE:0\r\n#RECCNT: 2\r\n" +
             declarations(3, 23, 'S')},
        {"a header declaring more fields than asked keeps them all",
         "#CDBID: CASL\r\n" + declarations(1, 25, 'S'), "#CDBID: CASL\r\n" + declarations(1, 25, 'S')},
    };
    for (const Case& c : cases) {
        // Every case asks for 2 records and 23 fields of type S.
        const std::string h = buildCdbHeaderFrom(c.file, 2, 23, 'S');
        EXPECT_EQ(h + "\r\n", c.header) << c.what;
        // The header never ends with CR LF, whichever line ends the input had.
        EXPECT_FALSE(h.ends_with("\r\n")) << c.what;
    }
}

TEST(CdbHeader, ReadsTheFileOnDisk) {
    TempDir dir;
    writeFile(dir / "p.cdb", kTop + "#FLDCNT: 5\r\n#RECCNT: 1\r\n#SYNCMODE: MERGE\r\n" +
                                 declarations(1, 5, 'N') + "0x0,0x0000,\"k\",\"\",\"\",\"\",0,0,0\r\n");
    // Asking for 7 fields keeps the file's 5 declarations, appends 6 and 7, and sets the counts to
    // 0 and 7. The record line after the header is not part of it.
    EXPECT_EQ(buildCdbHeader(dir / "p.cdb", 0, 7, 'N') + "\r\n",
              kTop + "#FLDCNT: 7\r\n#RECCNT: 0\r\n#SYNCMODE: MERGE\r\n" + declarations(1, 5, 'N') +
                  declarations(6, 7, 'N'));
}

TEST(CdiCopy, RecordsLoseTheirIdentityAndDeletedOnesStayDeleted) {
    const std::string cdb = "#CDBID: CASL\r\n#SYNCMODE: REPLACE\r\n"
                            "0x00A10001,0x0004,\"a\",\"A\"\r\n"
                            "0x00A10002,0x0002,\"b\",\"B\"\r"
                            "0x00000000,0x0008,\"c\"\r\n"
                            "short\r\n"
                            "0x00000001,0x0000\r\n";
    // Each record's first field becomes 0x00000000. Its second field becomes 0x0000 unless it was
    // 0x0002, which is kept. The sync mode becomes MERGE, the lone CR ending is written as CR LF,
    // and a line too short to hold those fields passes through unchanged.
    EXPECT_EQ(cdiCopyBytes(cdb), "#CDBID: CASL\r\n#SYNCMODE: MERGE\r\n"
                                 "0x00000000,0x0000,\"a\",\"A\"\r\n"
                                 "0x00000000,0x0002,\"b\",\"B\"\r\n"
                                 "0x00000000,0x0000,\"c\"\r\n"
                                 "short\r\n"
                                 "0x00000000,0x0000\r\n");
}

TEST(CdiCopy, WritesBesideTheSourceAndNeverOverTheSource) {
    // The extension is swapped for ".cdi" whatever its case. A dot in a directory name is not
    // taken as one, and a name without an extension gets ".cdi" appended.
    EXPECT_EQ(cdiPathFor("/d/TallyrateDB.cdb"), std::filesystem::path("/d/TallyrateDB.cdi"));
    EXPECT_EQ(cdiPathFor("/d.cdb/PREFS.CDB"), std::filesystem::path("/d.cdb/PREFS.cdi"));
    EXPECT_EQ(cdiPathFor("/d/data"), std::filesystem::path("/d/data.cdi"));

    TempDir dir;
    // A missing source counts as success and writes nothing.
    EXPECT_TRUE(writeCdiCopy(dir / "missing.cdb")) << "no file, nothing to do";
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.cdi"));

    const std::string cdb = "#SYNCMODE: MERGE\r\n0x00A10001,0x0004,\"a\"\r\n";
    writeFile(dir / "TallyrateDB.cdb", cdb);
    ASSERT_TRUE(writeCdiCopy(dir / "TallyrateDB.cdb"));
    EXPECT_EQ(readFile(dir / "TallyrateDB.cdi"), "#SYNCMODE: MERGE\r\n0x00000000,0x0000,\"a\"\r\n");
    // The source keeps its original bytes.
    EXPECT_EQ(readFile(dir / "TallyrateDB.cdb"), cdb);

    auto full = test::fullDisk(4);
    const WriteResult r = writeCdiCopy(dir / "TallyrateDB.cdb", full);
    EXPECT_FALSE(r);
    // The failing write was tried against the .cdi path alone, never the source.
    EXPECT_EQ(full.attempts, std::vector<std::filesystem::path>{dir / "TallyrateDB.cdi"});
}

} // namespace
} // namespace rova::store
