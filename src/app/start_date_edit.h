// A date field that may hold no date: a check box that says whether there is a date, beside a date
// editor with a calendar drop-down ("mm/dd/yyyy"). Unchecked, the editor is greyed and the field holds
// no date. Keyboard: Tab reaches both parts, Space toggles the check box, Delete in the editor empties
// the field. The user of the widget gives it its object name and tool tip (both parts show the tool
// tip).
#pragma once

#include <QDate>
#include <QWidget>
#include <chrono>
#include <optional>

class QCheckBox;
class QDateEdit;

namespace rova::app {

class StartDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit StartDateEdit(QWidget* parent = nullptr);

    // The date held; a null QDate when the field holds no date.
    QDate date() const;
    bool hasDate() const;
    // Shows date and holds it; a null (or invalid) date empties the field and leaves the last date
    // shown greyed.
    void setDate(const QDate& date);
    void clear();

    // Shows a record's stored date text: the date read from it (nothing: the field shows no date), and
    // the text itself kept, so that text() gives it back unchanged until the date held changes; a
    // stored form the field cannot show (or shows in its own form) is never lost to an untouched date.
    void setStoredText(const QString& stored, const std::optional<std::chrono::year_month_day>& shown);

    // The same in the engine's calendar type.
    std::optional<std::chrono::year_month_day> ymd() const;
    void setYmd(const std::optional<std::chrono::year_month_day>& date);

    // The stored text given to setStoredText while the date held has not changed since; otherwise the
    // date as "mm/dd/yyyy", or the empty text when there is none.
    QString text() const;

    // The two parts, for tests and for accessibility tools.
    QCheckBox* checkBox() const { return check_; }
    QDateEdit* dateEdit() const { return edit_; }

signals:
    // The date held changed, by the user or the program: the new date, or a null QDate for no date.
    void dateChanged(const QDate& date);
    // The field went from no date to a date or back.
    void hasDateChanged(bool hasDate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void onChecked(bool checked);
    void onEdited(const QDate& date);

    QCheckBox* check_;
    QDateEdit* edit_;
    QDate held_; // null when no date
    std::optional<QString> stored_;
};

} // namespace rova::app
