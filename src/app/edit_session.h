// The edit of the record the main window shows, without the widgets: whether an edit is under way and
// whether it makes a new record, the record's bookkeeping (handheld identity, synchronisation status,
// key), the field values as last shown or saved, and when a change of a field counts as an edit.
#pragma once

#include "store/cdb_table.h"

#include <QString>
#include <string>

namespace rova::app {

enum class EditMode {
    None, // browsing the list
    Edit, // the record shown is being changed
    Add   // a new record is being made (New, Copy, or a rename that retires the old record)
};

// The field values change detection compares with, as the form showed them.
struct SavedFields {
    QString key, name, price, down, length, payment, balloon, points, closing, pmi, tax, insurance, note,
        downType, lengthUnit, paymentFrequency, closingType, taxType, insuranceType, pmiType, date;
};

// The record's bookkeeping fields, as engine text.
struct RecordIdentity {
    std::string recId = store::kNewRecordId;
    std::string status = store::kStatusCreated;
    std::string key;
};

class EditSession {
public:
    EditMode mode() const { return adding_ ? EditMode::Add : editing_ ? EditMode::Edit : EditMode::None; }
    bool editing() const { return editing_; }
    bool adding() const { return adding_; }

    // An edit starts (or goes on). With no record in the table any edit makes a new one.
    void begin(bool tableEmpty) {
        editing_ = true;
        adding_ = adding_ || tableEmpty;
    }
    // The edit makes a new record from here on.
    void makeNew() { adding_ = true; }
    // Saved, cancelled or left: back to browsing.
    void end() { editing_ = adding_ = false; }

    // False while the window itself fills the fields: their changes are not edits.
    bool ready() const { return ready_; }
    void setReady(bool ready) { ready_ = ready; }
    // ready_, as a variable a scope can hold and give back.
    bool& readyFlag() { return ready_; }

    // True when a field's text differs from its saved value while the window is ready: the change
    // starts an edit.
    bool isEdit(const QString& text, const QString& saved) const { return ready_ && text != saved; }

    const SavedFields& saved() const { return saved_; }
    void setSaved(SavedFields saved) { saved_ = std::move(saved); }
    // A copy: nothing counts as saved, so every field is written to the new record.
    void forgetSaved() { saved_ = SavedFields{}; }

    const RecordIdentity& identity() const { return identity_; }
    void setIdentity(RecordIdentity identity) { identity_ = std::move(identity); }

private:
    bool editing_ = false;
    bool adding_ = false;
    bool ready_ = false;
    SavedFields saved_;
    RecordIdentity identity_;
};

} // namespace rova::app
