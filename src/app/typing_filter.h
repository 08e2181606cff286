// Rules for what the user may put into a one-line text field, applied to what the user types or pastes
// (keyboard, context menu or input method), never to text the program sets: characters outside the
// allowed set are dropped, and the text grows no longer than the field's limit, while text the program
// set longer stays whole. Dropping text onto the field is turned off. Optionally Enter is swallowed and
// moves the focus to the next control.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

class QLineEdit;
class QWidget;

namespace rova::app {

class TypingFilter : public QObject {
    Q_OBJECT
public:
    using CharRule = std::function<bool(QChar)>;

    // Filters what the user puts into edit; owned by edit. A maxLength of 0 or less means no limit; an
    // empty rule allows every character.
    TypingFilter(QLineEdit* edit, int maxLength, CharRule allowed = {});

    // Enter (either key) is swallowed and puts the focus on next.
    void setEnterMovesTo(QWidget* next) { enterNext_ = next; }
    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    // Called with the printable characters the rule dropped from what the user typed or pasted.
    void setRefusalNotice(std::function<void(const QString& refused)> notice) { notice_ = std::move(notice); }

    // Digits and "." only: the rule of the amount fields.
    static bool amountChar(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

    // What of text may go in: its allowed characters, cut to room characters (room < 0: no limit).
    static QString allowedPart(const QString& text, const CharRule& allowed, int room);

    // Puts text in at the cursor, over the selection, as if the user had typed it: filtered and cut to
    // the room left under the limit.
    void insertAsTyped(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pasteFiltered();
    int room() const;
    // Tells the refusal notice which printable characters of text the rule drops.
    void noticeRefused(const QString& text) const;

    QLineEdit* edit_;
    int maxLength_;
    CharRule allowed_;
    QPointer<QWidget> enterNext_;
    std::function<void(const QString&)> notice_;
};

} // namespace rova::app
