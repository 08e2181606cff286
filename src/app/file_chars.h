// The characters the data file can hold: it stays Windows-1252, which the handheld reads. The name and
// note boxes refuse any other character the user types or pastes, and say which one and why.
#pragma once

#include <QString>

namespace rova::app {

// True when the data file can hold the character.
bool fileCanHold(char32_t codePoint);
// The printable characters of text the file cannot hold, each once, in the order met.
QString charactersFileCannotHold(const QString& text);
// text without the characters the file cannot hold.
QString keepFileCharacters(const QString& text);
// What the window says when it left refused characters out.
QString refusedCharactersNotice(const QString& refused);

} // namespace rova::app
