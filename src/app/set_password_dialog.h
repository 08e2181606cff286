// "Change Password...": sets, changes or clears the program's password. The current password must be
// given (empty when there is none) and the new one typed twice; it is stored as the "password"
// preference in the main window's preferences table and takes effect at the next start.
#pragma once

#include "store/cdb_table.h"

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class SetPasswordDialog;
}

namespace rova {
class Prompts;
}

namespace rova::app {

class SetPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // storedPassword: the main window's stored password, updated when a new one is stored.
    SetPasswordDialog(store::CdbTable& prefs, std::string& storedPassword, Prompts& prompts,
                      QWidget* parent = nullptr);
    ~SetPasswordDialog() override;

private:
    void onOkClicked();

    std::unique_ptr<Ui::SetPasswordDialog> ui_;
    store::CdbTable& prefs_;
    std::string& storedPassword_;
    Prompts& prompts_;
};

} // namespace rova::app
