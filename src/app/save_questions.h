// What the user is told and asked when the data files are written: a file another program changed
// since it was loaded, files that could not be written (at Save All and at shut-down), changes not
// saved when the window closes, and the close a HotSync forces. The window decides when to save;
// this class holds the words and turns the answers into outcomes.
#pragma once

#include "store/cdb_table.h"
#include "store/data_service.h"
#include "support/prompts.h"

#include <filesystem>
#include <functional>

namespace rova::app {

enum class SaveContext { SaveAll, ShutDown };
enum class SaveOutcome {
    Saved,    // both files written (or one kept as another program wrote it, as the user chose)
    NotSaved, // a file could not be written; the user was told (and, at shut-down, chose to quit)
    GoBack    // the user chose to go back to the window
};

class SaveQuestions {
public:
    // ask shows one message and returns the answer.
    explicit SaveQuestions(std::function<Answer(const Message&)> ask);

    // Writes both tables through files, asking before overwriting a file another program changed and
    // telling the user about any file that could not be written.
    SaveOutcome save(store::DataService& files, store::CdbTable& loans, store::CdbTable& prefs,
                     SaveContext context) const;
    // The tables never came from their files: writing them would replace the user's data. Nothing is
    // written; Save All says so.
    SaveOutcome notLoaded(SaveContext context) const;
    // The window closes with an edit not saved: true when the user goes back to save it.
    bool goBackToSaveChanges() const;
    // A HotSync closes the window: the user learns whether the data was saved.
    void tellSynchronisationClose(bool saved) const;

private:
    store::ChangedFile askChangedFile(const std::filesystem::path& file) const;

    std::function<Answer(const Message&)> ask_;
};

} // namespace rova::app
