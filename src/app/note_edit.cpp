/*
 * Keeps the note's stored form within maxLength_ for what the user types, pastes or drops. Such
 * input first passes refuseUnheld, which drops the characters the data file cannot hold and names
 * them to the notice, then fitting, which cuts it to the room left. Every length counts each line
 * break as CR LF, the form that storedText and setStoredText convert to and from. Text set through
 * setStoredText is not checked against the limit.
 */
#include "note_edit.h"

#include "app/file_chars.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace rova::app {

namespace {

// Each "\n" adds one for its CR: "ab\ncd" has 5 characters and a stored length of 6.
int storedLengthOf(const QString& text) {
    return int(text.size() + text.count(QLatin1Char('\n')));
}

} // namespace

NoteEdit::NoteEdit(QWidget* parent) : QPlainTextEdit(parent) {}

int NoteEdit::storedLength() const {
    return storedLengthOf(toPlainText());
}

QString NoteEdit::storedText() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void NoteEdit::setStoredText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only a different text replaces the contents, so setting the text already shown leaves the
    // cursor where it is.
    if (plain != toPlainText())
        setPlainText(plain);
}

int NoteEdit::room() const {
    if (maxLength_ <= 0)
        return -1;
    // What is added replaces the selection, so the selection's stored length is given back; the
    // cursor reports line breaks as paragraph separators, turned back into "\n" so they count two.
    // Example: limit 10, stored 8, one character selected gives room 3.
    const int selected =
        storedLengthOf(textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    return std::max(0, maxLength_ - (storedLength() - selected));
}

QString NoteEdit::fitting(QString text) const {
    const int left = room();
    if (left < 0)
        return text;
    int used = 0;
    qsizetype keep = 0;
    // Takes characters from the front while they fit: room 3 and "a\nb" keep "a\n" (1 + 2), since
    // "b" would make 4.
    for (; keep < text.size(); ++keep) {
        const int cost = text[keep] == QLatin1Char('\n') ? 2 : 1;
        if (used + cost > left)
            break;
        used += cost;
    }
    text.truncate(keep);
    return text;
}

QString NoteEdit::refuseUnheld(const QString& text) const {
    const QString refused = charactersFileCannotHold(text);
    if (refused.isEmpty())
        return text;
    if (notice_)
        notice_(refused);
    return keepFileCharacters(text);
}

void NoteEdit::keyPressEvent(QKeyEvent* event) {
    if (const QString typed = event->text();
        !typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !charactersFileCannotHold(typed).isEmpty()) {
        // Typed through the same rules as pasted text: what the file holds, as far as there is room.
        const QString kept = refuseUnheld(typed);
        if (!kept.isEmpty())
            textCursor().insertText(fitting(kept));
        event->accept();
        return;
    }
    if (maxLength_ > 0) {
        const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QString typed = newLine ? QStringLiteral("\n") : event->text();
        const bool printable = !typed.isEmpty() && (newLine || typed[0].isPrint());
        if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            fitting(typed).size() < typed.size()) {
            event->accept(); // no room left: the key is dropped, as a full text box drops it
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = refuseUnheld(source->text());
    // CR LF is replaced first, so a pair becomes one break and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    textCursor().insertText(fitting(text));
    ensureCursorVisible();
}

} // namespace rova::app
