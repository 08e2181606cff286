// Windows-1252, the single-byte code page of the program's files, and its conversion to Unicode.
// Every byte converts to one code point and back, so a file's bytes survive a round trip through
// Unicode text: the five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the control characters of the same number. A character that has no byte becomes "?".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rova::support {

// The code point of one Windows-1252 byte.
char32_t cp1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point, if it has one.
std::optional<unsigned char> codePointToCp1252(char32_t codePoint);

// Windows-1252 bytes to UTF-8.
std::string cp1252ToUtf8(std::string_view cp1252);

// UTF-8 to Windows-1252 bytes. A character without a byte becomes "?", and so does each byte of a
// malformed UTF-8 sequence.
// For looking things up and showing them only: a value to be stored goes through utf8ToCp1252Exact.
std::string utf8ToCp1252(std::string_view utf8);
// The same, counting in replaced the characters (and malformed bytes) that became "?".
std::string utf8ToCp1252(std::string_view utf8, std::size_t& replaced);
// The same, or nothing when a character has no Windows-1252 byte (or the UTF-8 is malformed): the
// caller learns that the text cannot be kept as given.
std::optional<std::string> utf8ToCp1252Exact(std::string_view utf8);

// A path as the platform's own text, for the INI file and wherever a path is kept as text: its native
// bytes (UTF-8) on Linux, so that any name survives; Windows-1252 on Windows, as its INI files hold.
std::string pathToText(const std::filesystem::path& path);
std::filesystem::path textToPath(std::string_view text);

// A path as Windows-1252 text (for logs and messages, where a name outside it shows "?"), and back.
std::string pathToCp1252(const std::filesystem::path& path);
std::filesystem::path cp1252ToPath(std::string_view cp1252);

} // namespace rova::support
