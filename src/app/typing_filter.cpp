/*
 * Filters what the user puts into one QLineEdit by sitting in its event stream. Key presses,
 * input-method commits and the context menu's Paste all go through allowedPart. It drops
 * unprintable and disallowed characters and cuts the text to room(), the space left under the
 * limit once the selection is replaced. Text that passes whole is left to the line edit's own
 * handling. Otherwise the filter inserts the cut-down part itself and swallows the event, and
 * noticeRefused reports the disallowed printable characters to the optional callback.
 */
#include "typing_filter.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace rova::app {

TypingFilter::TypingFilter(QLineEdit* edit, int maxLength, CharRule allowed)
    : QObject(edit), edit_(edit), maxLength_(maxLength), allowed_(std::move(allowed)) {
    edit->installEventFilter(this);
    // Drag-and-drop reaches the edit through drop events, not the key, input-method or paste paths
    // filtered here, so it is switched off.
    edit->setAcceptDrops(false);
}

QString TypingFilter::allowedPart(const QString& text, const CharRule& allowed, int room) {
    QString part;
    for (const QChar c : text) {
        // A room of 0 takes nothing; a negative room never stops the loop.
        if (room >= 0 && part.size() >= room)
            break;
        // Line breaks and other control characters never go into a one-line field.
        if (!c.isPrint() || (allowed && !allowed(c)))
            continue;
        part.append(c);
    }
    return part;
}

int TypingFilter::room() const {
    if (maxLength_ <= 0)
        return -1;
    // The selection will be replaced, so it doesn't count: limit 10 with 8 characters, 3 of them
    // selected, leaves 10 - 5 = 5. Text the program set longer than the limit gives 0, never a
    // negative room.
    const int kept = static_cast<int>(edit_->text().size() - edit_->selectedText().size());
    return std::max(0, maxLength_ - kept);
}

void TypingFilter::noticeRefused(const QString& text) const {
    if (!notice_ || !allowed_)
        return;
    QString refused;
    // Works on whole code points, so a surrogate pair is reported as one character; each refused
    // character is listed once, in order of first appearance.
    for (const char32_t c : text.toUcs4()) {
        // A character beyond the 16-bit range arrives as two halves no rule allows.
        if (!QChar::isPrint(c) || (QChar::requiresSurrogates(c) ? false : allowed_(QChar(char16_t(c)))))
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (!refused.contains(one))
            refused += one;
    }
    if (!refused.isEmpty())
        notice_(refused);
}

void TypingFilter::insertAsTyped(const QString& text) {
    noticeRefused(text);
    const QString part = allowedPart(text, allowed_, room());
    if (!part.isEmpty())
        edit_->insert(part);
}

void TypingFilter::pasteFiltered() {
    if (edit_->isReadOnly())
        return;
    insertAsTyped(QGuiApplication::clipboard()->text());
}

bool TypingFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Without a target, Enter goes on to the line edit unchanged.
            if (!enterNext_)
                return false;
            enterNext_->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            pasteFiltered();
            return true;
        }
        const QString text = key->text();
        // Editing and moving keys (Backspace, Delete, arrows, Ctrl+C ...) carry no printable text.
        if (text.isEmpty() || (!text.front().isPrint() && !text.front().isSurrogate()))
            return false;
        const QString part = allowedPart(text, allowed_, room());
        // Equal means every character was allowed and there was room, so the line edit handles the
        // key itself.
        if (part == text)
            return false; // typed as is
        noticeRefused(text);
        if (!part.isEmpty())
            edit_->insert(part);
        return true; // dropped (or put in cut down)
    }
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const QString commit = im->commitString();
        // Same test as for keys: a commit that passes whole goes through untouched.
        if (commit.isEmpty() || allowedPart(commit, allowed_, room()) == commit)
            return false;
        noticeRefused(commit);
        // A new event keeps the preedit text and attributes but carries only the cut-down commit.
        QInputMethodEvent filtered(im->preeditString(), im->attributes());
        filtered.setCommitString(allowedPart(commit, allowed_, room()), im->replacementStart(),
                                 im->replacementLength());
        // This send passes through the filter again, where the already filtered commit passes
        // whole and reaches the edit.
        QCoreApplication::sendEvent(edit_, &filtered);
        return true;
    }
    case QEvent::ContextMenu: {
        // The standard menu, with Paste going through the same rules as typing.
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        QMenu* menu = edit_->createStandardContextMenu();
        // popup returns at once, so the menu deletes itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            // The line edit's own Paste entry: named in newer Qt, found by its (translated) caption in older.
            if (action->objectName() == QLatin1String("edit-paste") ||
                action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
                // Cuts the entry's own connections so the unfiltered paste never runs, then routes
                // it to pasteFiltered.
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, &TypingFilter::pasteFiltered);
            }
        }
        menu->popup(menuEvent->globalPos());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace rova::app
