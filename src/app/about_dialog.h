// The About window: the program's name and a read-only text with the facts support staff ask for
// (version, platform, operating system, folders, install values), one line each, closed with OK.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class AboutDialog;
}

namespace rova::app {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // lines: the text lines of txtInfo (Windows-1252), without line ends.
    explicit AboutDialog(const std::vector<std::string>& lines, QWidget* parent = nullptr);
    ~AboutDialog() override;

private:
    std::unique_ptr<Ui::AboutDialog> ui_;
};

} // namespace rova::app
