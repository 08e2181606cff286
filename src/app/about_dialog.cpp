/*
 * Builds the About window from its form, joins the given lines with newlines into the read-only
 * text box, and makes OK accept the dialog and take the focus.
 */
#include "about_dialog.h"

#include "platform/qt_text.h"
#include "ui_about_dialog.h"

#include <QPushButton>

namespace rova::app {

AboutDialog::AboutDialog(const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AboutDialog>()) {
    ui_->setupUi(this);
    QStringList text;
    for (const std::string& line : lines)
        text.append(platform::toQString(line));
    ui_->txtInfo->setPlainText(text.join(QLatin1Char('\n')));
    connect(ui_->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    ui_->cmdOK->setFocus();
}

AboutDialog::~AboutDialog() = default;

} // namespace rova::app
