// The note field: several lines of free text whose stored form (each line break written as CR LF)
// may hold at most a given number of characters. The limit applies to what the user types, pastes
// or drops; text the program sets is taken as it is. Characters the data file cannot hold are left
// out of what the user types, pastes or drops, and the refusal notice is told which.
#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <utility>

namespace rova::app {

class NoteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteEdit(QWidget* parent = nullptr);

    // The most characters of the stored text (a line break counts two); 0 means no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }
    void setRefusalNotice(std::function<void(const QString& refused)> notice) { notice_ = std::move(notice); }

    // The length of the text as it is stored: every line break counts as CR LF.
    int storedLength() const;
    // The text as it is stored, line breaks as CR LF, and back.
    QString storedText() const;
    void setStoredText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many stored characters the user may still add in place of the selection.
    int room() const;
    // The part of text (line breaks as "\n") that fits the room.
    QString fitting(QString text) const;

    // Drops the characters the file cannot hold from text, telling the refusal notice which.
    QString refuseUnheld(const QString& text) const;

    int maxLength_ = 0;
    std::function<void(const QString&)> notice_;
};

} // namespace rova::app
