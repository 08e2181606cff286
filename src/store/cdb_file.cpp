/*
 * Reads and writes the line-based data files behind the tables: lines ended by CR or CR LF, a
 * header of "#" lines with counts and field declarations, then one record per line. readFileBytes
 * limits what it reads by file type and size and reports why a path is refused; the header
 * builders rewrite the counts and sync mode while keeping the other header lines; tableFileBytes
 * and saveTableFile produce a whole file from a table and hand it to a FileWriter. cdiCopyBytes
 * makes a companion copy in which each record's first 17 bytes are rewritten. LineCutter and the
 * quote helpers split and unescape the fields of one record line.
 */
#include "cdb_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rova::store {

// Only CR ends a line; CR LF is one break, and a lone LF stays inside the line. A final unended
// line is kept and a final break adds no empty line: "a\r\nb" gives a and b, "a\r" gives a.
std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = bytes.find('\r'); i != std::string_view::npos; i = bytes.find('\r', start)) {
        lines.push_back(bytes.substr(start, i - start));
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

bool isRecordLine(std::string_view line) {
    // Lines of three bytes or fewer, and "#" header lines, are not records.
    return line.size() > 3 && line.front() != '#';
}

std::size_t recordLineCount(std::string_view bytes, std::size_t limit) {
    std::size_t count = 0;
    std::size_t start = 0;
    // Counting stops as soon as count exceeds limit, so the result is at most limit + 1, enough to
    // tell "more than limit" without scanning the rest of a large file.
    while (start < bytes.size() && count <= limit) {
        std::size_t end = bytes.find('\r', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        if (isRecordLine(bytes.substr(start, end - start)))
            ++count;
        start = end + 1;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
    return count;
}

void appendDoubledQuotes(std::string& out, std::string_view value) {
    for (const char c : value) {
        out.push_back(c);
        // Each quote is doubled: a"b becomes a""b.
        if (c == '"')
            out.push_back('"');
    }
}

std::string undoubleQuotes(std::string_view value) {
    if (value.find('"') == std::string_view::npos)
        return std::string(value);
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        out.push_back(value[i]);
        // Each doubled quote collapses to one, and a lone quote is kept as it stands: a""b gives
        // a"b.
        if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"')
            ++i;
    }
    return out;
}

std::string_view undoubleQuotes(std::string_view value, std::string& scratch) {
    if (value.find('"') == std::string_view::npos)
        return value;
    // The unescaped text is appended to scratch and a view of that tail is returned; the view is
    // valid only until scratch grows again. Without quotes the input view itself is returned and
    // scratch is untouched.
    const std::size_t start = scratch.size();
    for (std::size_t i = 0; i < value.size(); ++i) {
        scratch.push_back(value[i]);
        if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"')
            ++i;
    }
    return std::string_view(scratch).substr(start);
}

std::optional<std::string_view> LineCutter::cut(std::string_view separator) {
    // The separators are a few bytes: each place holding the first is tested byte by byte.
    const std::size_t n = separator.size();
    // The separator must not be empty. Each place holding its first byte with room for the whole
    // separator is tried in turn, and the first full match wins.
    for (std::size_t at = rest_.find(separator.front());
         at != std::string_view::npos && at + n <= rest_.size(); at = rest_.find(separator.front(), at + 1)) {
        std::size_t k = 1;
        while (k < n && rest_[at + k] == separator[k])
            ++k;
        if (k < n)
            continue;
        // Returns the text before the match and moves past the separator; with no match rest_ is
        // left as it was and none is returned.
        const std::string_view value = rest_.substr(0, at);
        rest_.remove_prefix(at + n);
        return value;
    }
    return std::nullopt;
}

std::optional<std::string_view> LineCutter::restWithoutLast() {
    if (rest_.empty())
        return std::nullopt;
    // Returns what remains without its final byte and empties the cutter; none when nothing
    // remains.
    const std::string_view value = rest_.substr(0, rest_.size() - 1);
    rest_ = {};
    return value;
}

std::string_view LineCutter::takeRest() {
    const std::string_view value = rest_;
    rest_ = {};
    return value;
}

namespace {

// Why a path that exists is not read as a data file.
class DataFileCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "data file"; }
    std::string message(int condition) const override {
        switch (static_cast<DataFileProblem>(condition)) {
        case DataFileProblem::NotRegularFile:
            return "not a regular file (a folder, a pipe, a device or a socket is never read as data)";
        case DataFileProblem::DanglingLink:
            return "a symbolic link to a file that does not exist";
        case DataFileProblem::TooLarge:
            return "the file is too large to be a data file (more than " +
                   std::to_string(kMaxDataFileSize >> 20) + " MB)";
        case DataFileProblem::TooManyRecords:
            return "the file holds more records than a data file can (more than " +
                   std::to_string(kMaxRecordLines) + ")";
        }
        // A value outside the enumeration gets this general text.
        return "unreadable data file";
    }
};

} // namespace

std::error_code makeErrorCode(DataFileProblem problem) {
    // A single category object serves every call, so codes made here share one category and
    // compare by value.
    static const DataFileCategory category;
    return {static_cast<int>(problem), category};
}

FileBytes readFileBytes(const std::filesystem::path& path) {
    FileBytes result;
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    // status fails for a missing target; symlink_status then tells a dangling link apart from a
    // name that does not exist.
    if (!std::filesystem::exists(st)) {
        std::error_code linkError;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, linkError)) && !linkError) {
            result.exists = true; // the name is taken: a save must not silently create the file
            result.error = makeErrorCode(DataFileProblem::DanglingLink);
            return result;
        }
        // Any status error other than "no such file" is reported as it is; otherwise the result
        // carries no_such_file_or_directory, even when status set no error.
        result.error = ec && ec != std::errc::no_such_file_or_directory
                           ? ec
                           : std::make_error_code(std::errc::no_such_file_or_directory);
        return result;
    }
    result.exists = true;
    // Folders get the standard is_a_directory code; other non-regular files get NotRegularFile.
    if (!std::filesystem::is_regular_file(st)) {
        result.error = std::filesystem::is_directory(st) ? std::make_error_code(std::errc::is_a_directory)
                                                         : makeErrorCode(DataFileProblem::NotRegularFile);
        return result;
    }
    if (std::error_code sizeError;
        std::filesystem::file_size(path, sizeError) > kMaxDataFileSize && !sizeError) {
        result.error = makeErrorCode(DataFileProblem::TooLarge);
        return result;
    }
    // Cleared so that a failed open which sets no errno is reported as EIO below.
    errno = 0;
#ifdef _WIN32
    std::FILE* opened = _wfopen(path.c_str(), L"rb"); // the path in the system's own (wide) form
#else
    // Opened without waiting (a pipe put in the file's place since the look above would block the
    // opening), then looked at again through the descriptor itself.
    std::FILE* opened = nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat fst {};
        // A failed fstat or a non-regular file closes the descriptor and is reported as
        // NotRegularFile.
        if (::fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode)) {
            ::close(fd);
            result.error = makeErrorCode(DataFileProblem::NotRegularFile);
            return result;
        }
        if (static_cast<std::uintmax_t>(fst.st_size) > kMaxDataFileSize) {
            ::close(fd);
            result.error = makeErrorCode(DataFileProblem::TooLarge);
            return result;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        opened = ::fdopen(fd, "rb");
        if (!opened)
            ::close(fd);
        else
            result.bytes.reserve(static_cast<std::size_t>(fst.st_size));
    }
#endif
    // From here the stream is closed on every return.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened, &std::fclose);
    if (!file) {
        result.error = std::error_code(errno ? errno : EIO, std::generic_category());
        return result;
    }
    char buffer[65536];
    for (;;) {
        // A short read ends the loop, at end of file or on error; ferror below tells the two
        // apart.
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        result.bytes.append(buffer, n);
        if (n < sizeof buffer)
            break;
    }
    if (std::ferror(file.get())) {
        result.error = std::error_code(errno ? errno : EIO, std::generic_category());
        // After a read error the partial bytes are discarded, so a caller gets either the whole
        // file or an error.
        result.bytes.clear();
    }
    return result;
}

namespace {

// Example: declaration(3, 'C') gives "#FLDNUM:3 TYPE:C SIZE:0".
std::string declaration(int i, char typeLetter) {
    return "#FLDNUM:" + std::to_string(i) + " TYPE:" + std::string(1, typeLetter) + " SIZE:0";
}

// The number a declaration line gives at its 9th and 10th characters (leading digits only).
int declaredNumber(std::string_view line) {
    // "#FLDNUM:12 TYPE:..." gives 12; "#FLDNUM:7 TYPE:..." gives 7 because the space stops the
    // digits; a line of 8 bytes or fewer gives 0.
    const std::string_view two = line.size() > 8 ? line.substr(8, 2) : std::string_view{};
    int n = 0;
    for (const char c : two) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

std::string freshCdbHeader(std::size_t recordCount, int fieldCount, char typeLetter) {
    // The fresh header has no final CR LF; the caller adds the break before the records.
    std::string h = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n";
    h += "#FLDCNT: " + std::to_string(fieldCount) + kCrLf;
    h += "#RECCNT: " + std::to_string(recordCount) + kCrLf;
    h += "#SYNCMODE: MERGE";
    for (int i = 1; i <= fieldCount; ++i)
        h += kCrLf + declaration(i, typeLetter);
    return h;
}

std::string buildCdbHeaderFrom(std::optional<std::string_view> fileBytes, std::size_t recordCount,
                               int fieldCount, char typeLetter) {
    std::string result;
    std::string previous;
    bool any = false;
    int last = 0;
    if (fileBytes)
        for (const std::string_view read : splitLines(*fileBytes)) {
            // Copying stops at the first empty or non-"#" line, so only the header is taken over.
            if (read.empty() || read.front() != '#')
                break;
            std::string line;
            if (read.starts_with("#RECCNT:"))
                line = "#RECCNT: " + std::to_string(recordCount);
            else if (read.starts_with("#SYNCMODE:"))
                line = "#SYNCMODE: MERGE";
            else if (read.starts_with("#FLDCNT:"))
                line = "#FLDCNT: " + std::to_string(fieldCount);
            else
                line = std::string(read);
            // The declarations end with the last one found, wherever the header puts it.
            if (read.starts_with("#FLDNUM:"))
                last = declaredNumber(read);
            // A line equal to the one just before it is not written again, so repeated header
            // lines collapse into one.
            if (!any || line != previous) {
                result += line;
                result += kCrLf;
            }
            previous = std::move(line);
            any = true;
        }
    // With no file, or a file whose first line is not a "#" line, a fresh header is built instead.
    if (!any)
        return freshCdbHeader(recordCount, fieldCount, typeLetter);
    // Declarations are added for the fields after the last declared number: a header declaring up
    // to field 5 with fieldCount 7 gets declarations 6 and 7. A lower fieldCount removes no
    // declarations.
    for (int i = last + 1; i <= fieldCount; ++i) {
        result += declaration(i, typeLetter);
        result += kCrLf;
    }
    // Removes the final CR LF; at least one line was written here, so there are always two bytes
    // to remove, and both builders return a header without a final break.
    result.resize(result.size() - 2);
    return result;
}

std::string buildCdbHeader(const std::filesystem::path& path, std::size_t recordCount, int fieldCount,
                           char typeLetter) {
    const FileBytes file = readFileBytes(path);
    // A missing or unreadable file gives the fresh header.
    if (!file.ok())
        return buildCdbHeaderFrom(std::nullopt, recordCount, fieldCount, typeLetter);
    return buildCdbHeaderFrom(file.bytes, recordCount, fieldCount, typeLetter);
}

std::string cdiCopyBytes(std::string_view cdbBytes) {
    std::string out;
    out.reserve(cdbBytes.size() + 64);
    for (const std::string_view line : splitLines(cdbBytes)) {
        // A record line keeps its bytes from offset 17 on; its first 17 bytes become a zero value
        // followed by 0x0002 when bytes 11 to 16 read "0x0002", else by 0x0000. "#" lines and
        // lines of ten bytes or fewer are copied unchanged, except the sync mode line, which is
        // set to MERGE.
        if (line.size() > 10 && line.front() != '#') {
            const bool deleted = line.substr(11, 6) == "0x0002";
            out += deleted ? "0x00000000,0x0002" : "0x00000000,0x0000";
            if (line.size() > 17)
                out += line.substr(17);
        } else if (line.starts_with("#SYNCMODE")) {
            out += "#SYNCMODE: MERGE";
        } else {
            out += line;
        }
        // Every line, the last included, ends with CR LF.
        out += kCrLf;
    }
    return out;
}

std::filesystem::path cdiPathFor(const std::filesystem::path& cdbPath) {
    std::filesystem::path target = cdbPath;
    const std::string ext = cdbPath.extension().string();
    // The ".cdb" test ignores ASCII case through the | 0x20: "loans.CDB" gives "loans.cdi", while
    // "loans.dat" gives "loans.dat.cdi".
    if (ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'c' && (ext[2] | 0x20) == 'd' &&
        (ext[3] | 0x20) == 'b')
        target.replace_extension(".cdi");
    else
        target += ".cdi";
    return target;
}

WriteResult writeCdiCopy(const std::filesystem::path& path, FileWriter& writer) {
    const FileBytes source = readFileBytes(path);
    // A source file that does not exist is not a failure: nothing is written and a default result
    // is returned.
    if (!source.exists)
        return {};
    if (!source.ok())
        return {false, "Cannot read " + path.string() + ": " + source.error.message()};
    return writer.write(cdiPathFor(path), cdiCopyBytes(source.bytes));
}

std::string loadFailureText(const std::filesystem::path& path) {
    return "If this is a new install, try synchronizing your handheld again. Also, you may need the MDAC "
           "update from our support page.\r\n\r\nFilename = " +
           path.string();
}

std::string tableFileBytes(CdbTable& table, std::optional<std::string_view> existingFile, char typeLetter,
                           std::string (*recordLine)(const CdbTable&), std::size_t lineSizeHint) {
    // The filter is kept so it can be put back once every record has been written.
    const std::string filter = table.filter();
    table.clearFilter(); // deleted records are written too
    const std::size_t n = table.recordCount();
    std::string out =
        buildCdbHeaderFrom(existingFile, n, static_cast<int>(table.declaredFieldCount()), typeLetter);
    out += kCrLf;
    // lineSizeHint is the expected size of one record line, so the whole file is reserved once.
    out.reserve(out.size() + n * lineSizeHint);
    // The loop moves the table's current record over every record.
    for (table.moveFirst(); !table.eof(); table.moveNext()) {
        out += recordLine(table);
        out += kCrLf;
    }
    (void)table.setFilter(filter);
    return out;
}

WriteResult saveTableFile(CdbTable& table, const std::filesystem::path& path, FileWriter& writer,
                          std::string (*fileBytes)(CdbTable&, std::optional<std::string_view>)) {
    const FileBytes existing = readFileBytes(path);
    // A file that exists but cannot be read stops the save, so its header is never replaced by a
    // fresh one; a missing file passes none and gets a fresh header.
    if (existing.exists && !existing.ok())
        return {false, "Cannot read " + path.string() + ": " + existing.error.message()};
    const std::string bytes =
        fileBytes(table, existing.exists ? std::optional<std::string_view>(existing.bytes) : std::nullopt);
    return writer.write(path, bytes);
}

} // namespace rova::store
