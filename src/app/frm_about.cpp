/*
 * Shows the given lines, each converted to a QString and joined by newlines in the info box; OK
 * accepts and closes the dialog.
 */
#include "frm_about.h"

#include "platform/qt_text.h"
#include "ui_frm_about.h"

#include <QPushButton>

namespace rova::app {

frmAbout::frmAbout(const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmAbout>()) {
    ui->setupUi(this);
    QStringList text;
    for (const std::string& line : lines)
        text.append(platform::toQString(line));
    ui->txtInfo->setPlainText(text.join(QLatin1Char('\n')));
    connect(ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Focus starts on OK, so a key press closes the dialog.
    ui->cmdOK->setFocus();
}

frmAbout::~frmAbout() = default;

} // namespace rova::app
