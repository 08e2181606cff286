// "Print Preview": the report laid out on the printer's pages, paged through and zoomed, printed (a
// range of pages), saved as RTF or PDF. The report is built again, whole, when the window opens and
// after every page or printer setup; the page layout of a long report runs on a worker thread while
// the window stays responsive.
#pragma once

#include "report/page_renderer.h"
#include "report/report_document.h"
#include "support/atomic_file.h"
#include "support/result.h"

#include <QDialog>
#include <QPrinter>
#include <filesystem>
#include <functional>
#include <memory>

class QPrintPreviewWidget;
class QThread;

namespace Ui {
class PrintPreview;
}

namespace rova {
class Prompts;
}
namespace rova::support {
class ErrorReporter;
}

namespace rova::app {

// The printer's own dialogs; tests replace them.
class PrinterDialogs {
public:
    virtual ~PrinterDialogs() = default;
    // True when the user confirmed; the printer holds the new settings.
    virtual bool pageSetup(QPrinter& printer, QWidget* parent);
    virtual bool printerSetup(QPrinter& printer, QWidget* parent);
    // The print dialog over pages 1 to pageCount: true when the user confirmed, with the range chosen
    // in the printer's fromPage and toPage (0 and 0 for every page).
    virtual bool print(QPrinter& printer, int pageCount, QWidget* parent);
};

class PrintPreview : public QDialog {
    Q_OBJECT
public:
    // Fills the document with the report from the data as it stands. Runs on the window's thread at
    // every build; a failure leaves the document as far as it was built.
    using ReportSource = std::function<Status(report::ReportDocument& document)>;

    struct Services {
        Prompts& prompts;
        const support::ErrorReporter& reporter;
        std::filesystem::path saveFolder;  // where the save dialogs start
        PrinterDialogs* dialogs = nullptr; // none: the printer's own dialogs
        FileWriter* writer = nullptr;      // none: the atomic writer
        QPrinter::PrinterMode printerMode = QPrinter::HighResolution;
    };

    // The first build starts at once.
    PrintPreview(ReportSource source, Services services, QWidget* parent = nullptr);
    ~PrintPreview() override;

    // Builds the report again (also while a build runs: then once more after it).
    void rebuild();

    bool isBuilding() const { return worker_ != nullptr; }
    int pageCount() const;
    int previewedPage() const { return previewed_; }
    // How many pages the page area shows side by side in the current zoom.
    int pagesShown() const;
    const report::ReportDocument& document() const { return *document_; }
    QPrinter& printer() { return printer_; }
    QPrintPreviewWidget& pageArea() { return *vp_; }

signals:
    // A build has ended and the pages are shown.
    void documentShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onZoomChosen(int index);
    void updateScroller();
    void onPageChanged(int value);
    void onPreviewChanged();
    void showPair();
    void onLayoutDone();
    void setBusy(bool busy);
    void onPageSetupClicked();
    void onPrinterSetupClicked();
    void onPrintClicked();
    void onSaveFileClicked();
    void onSavePdfClicked();
    void paintPages(QPrinter* printer);
    FileWriter& writer() const;

    enum class Zoom { Thumbnail = 1, TwoPages = 2, WholePage = 3, PageWidth = 4, Percent = 5 };

    std::unique_ptr<Ui::PrintPreview> ui_;
    ReportSource source_;
    Services services_;
    QPrinter printer_;
    QPrintPreviewWidget* vp_ = nullptr;
    std::shared_ptr<report::ReportDocument> document_;
    std::shared_ptr<report::PageRenderer> renderer_;
    std::shared_ptr<report::PageRenderer> laidOut_; // filled by the worker
    QThread* worker_ = nullptr;
    bool rebuildPending_ = false;
    Zoom zoom_ = Zoom::WholePage;
    int previewed_ = 1;
    bool syncing_ = false; // the window itself moves the page area
};

} // namespace rova::app
