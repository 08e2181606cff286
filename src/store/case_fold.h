// Letter case of Windows-1252 text as the tables compare it: keys, sorting, finding and filtering
// ignore the difference between upper and lower case, for the accented letters of the code page too.
#pragma once

#include <string>
#include <string_view>

namespace rova::store {

// The lower-case form of one Windows-1252 byte (A-Z, the accented capitals, Š, Œ, Ž, Ÿ).
unsigned char lowerByte(unsigned char c);

// The text in lower case, byte for byte.
std::string lowerCase(std::string_view text);
// Appends the text in lower case to out.
void appendLowerCase(std::string& out, std::string_view text);

bool equalsNoCase(std::string_view a, std::string_view b);

// Negative, zero or positive as a sorts before, with or after b when case is ignored.
int compareNoCase(std::string_view a, std::string_view b);

} // namespace rova::store
