/*
 * Decides, character by character, whether text fits the Windows-1252 data file by asking the
 * encoding support whether each code point has a Windows-1252 byte. On that test it builds the
 * list of refused characters, the filtered text and the notice that names them.
 */
#include "file_chars.h"

#include "support/text_encoding.h"

#include <QCoreApplication>

namespace rova::app {

bool fileCanHold(char32_t codePoint) {
    return rova::support::codePointToCp1252(codePoint).has_value();
}

QString charactersFileCannotHold(const QString& text) {
    QString refused;
    for (const char32_t c : text.toUcs4()) {
        // Unprintable characters such as control codes are never reported, even when the file
        // cannot hold them.
        if (!QChar::isPrint(c) || fileCanHold(c))
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (!refused.contains(one))
            refused += one;
    }
    return refused;
}

QString keepFileCharacters(const QString& text) {
    QString kept;
    for (const char32_t c : text.toUcs4())
        if (fileCanHold(c))
            kept += QString::fromUcs4(&c, 1);
    return kept;
}

QString refusedCharactersNotice(const QString& refused) {
    return QCoreApplication::translate("FileCharacters",
                                       "Left out \"%1\": the data file holds Western European (Windows-1252) "
                                       "characters only, as the handheld reads them.")
        .arg(refused);
}

} // namespace rova::app
