/*
 * Runs the Print Preview window. Each build calls the report source on the window's thread to fill
 * a fresh document sized to the printer's page, then lays out its pages on a QThread. When that
 * thread finishes, the document and the renderer are swapped in together and the page area
 * repaints through paintPages. A build asked for while one runs is remembered and started once
 * afterwards. The zoom box, the page scroll bar and the page area are kept in step through
 * previewed_, with syncing_ set while the window moves the page area itself.
 */
#include "print_preview.h"

#include "app/guarded.h"
#include "exchange/exchange_messages.h"
#include "report/pdf_writer.h"
#include "report/report_builder.h"
#include "report/rtf_writer.h"
#include "support/error_report.h"
#include "support/product.h"
#include "support/prompts.h"
#include "ui_print_preview.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace rova::app {

namespace {

// A twip is a twentieth of a point: an inch of 72 points is 1440 twips.
constexpr double kTwipsPerPoint = 20.0;

// The printer's paper and margins in twips, as the report is laid out on them.
report::PageGeometry geometryOf(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    // Rounded to the nearest twip: a paper width of 595.28 points gives 11905.6, so 11906; a
    // 72-point margin gives 1440.
    auto twips = [](double points) { return static_cast<int>(std::lround(points * kTwipsPerPoint)); };
    return {twips(paper.width()),   twips(paper.height()), twips(margins.left()),
            twips(margins.right()), twips(margins.top()),  twips(margins.bottom())};
}

// Whether the path's last characters are extension (lower case), whatever their case: "reportrtf" and
// "report.RTF" end in "rtf".
bool endsWithNoCase(const std::filesystem::path& path, std::string_view extension) {
    const std::string name = path.string();
    if (name.size() < extension.size())
        return false;
    // Compares the last extension.size() characters, each folded to lower case: "report.Rtf" ends
    // in "Rtf", read as "rtf".
    return std::equal(extension.begin(), extension.end(),
                      name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char want, char c) { return want == std::tolower(static_cast<unsigned char>(c)); });
}

Message formatError(const char* text) {
    return Message{"File Format Error", text, Buttons::Ok, Icon::None};
}

} // namespace

bool PrinterDialogs::pageSetup(QPrinter& printer, QWidget* parent) {
    // The dialog writes the user's choices into the printer itself; the caller rebuilds
    // afterwards.
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrinterDialogs::printerSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    // Setup only: no page range is offered here.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

bool PrinterDialogs::print(QPrinter& printer, int pageCount, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // At least page 1, so an empty report still gives the dialog a valid range.
    dialog.setMinMax(1, std::max(pageCount, 1));
    return dialog.exec() == QDialog::Accepted;
}

PrintPreview::PrintPreview(ReportSource source, Services services, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PrintPreview>()), source_(std::move(source)),
      services_(std::move(services)), printer_(services_.printerMode),
      document_(std::make_shared<report::ReportDocument>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The document name the printer's jobs carry.
    printer_.setDocName(QString::fromLatin1(support::kProductName));
    // The report's own margins: an inch all round unless the page setup changes them.
    printer_.setPageMargins(QMarginsF(72, 72, 72, 72), QPageLayout::Point);

    vp_ = new QPrintPreviewWidget(&printer_, this);
    vp_->setObjectName(QStringLiteral("vp"));
    vp_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui_->pageLayout->addWidget(vp_);
    // The page area's inner view reports its resizes here, so that two-page zoom can lay its pair
    // out again.
    if (auto* view = vp_->findChild<QGraphicsView*>())
        view->installEventFilter(this);
    setTabOrder(ui_->cmbZoomMode, ui_->cmdFirst);
    setTabOrder(ui_->cmdLast, vp_);

    // The page area asks for its pages whenever it refreshes; paintPages draws them from the
    // current renderer.
    connect(vp_, &QPrintPreviewWidget::paintRequested, this, &PrintPreview::paintPages);
    connect(vp_, &QPrintPreviewWidget::previewChanged, this, &PrintPreview::onPreviewChanged);
    connect(ui_->cmbZoomMode, &QComboBox::currentIndexChanged, this, &PrintPreview::onZoomChosen);
    connect(ui_->scrlPage, &QScrollBar::valueChanged, this, &PrintPreview::onPageChanged);
    // Setting the scroll bar goes through onPageChanged; a value it already has changes nothing.
    connect(ui_->cmdFirst, &QPushButton::clicked, this, [this] { ui_->scrlPage->setValue(1); });
    connect(ui_->cmdLast, &QPushButton::clicked, this, [this] { ui_->scrlPage->setValue(pageCount()); });
    // One page at a time, however many the page area shows.
    connect(ui_->cmdNext, &QPushButton::clicked, this, [this] {
        // Steps from the previewed page, not by the scroll bar's step, so the two-page zoom also
        // moves one page at a time.
        if (previewed_ < pageCount())
            ui_->scrlPage->setValue(previewed_ + 1);
    });
    connect(ui_->cmdPrevious, &QPushButton::clicked, this, [this] {
        if (previewed_ > 1)
            ui_->scrlPage->setValue(previewed_ - 1);
    });
    connect(ui_->cmdPageSetup, &QPushButton::clicked, this, &PrintPreview::onPageSetupClicked);
    connect(ui_->cmdPrinterSetup, &QPushButton::clicked, this, &PrintPreview::onPrinterSetupClicked);
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &PrintPreview::onPrintClicked);
    connect(ui_->cmdSaveFile, &QPushButton::clicked, this, &PrintPreview::onSaveFileClicked);
    connect(ui_->cmdSavePdf, &QPushButton::clicked, this, &PrintPreview::onSavePdfClicked);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Combo indexes are Zoom values less one: WholePage, 3, is index 2. A change calls
    // onZoomChosen before any build, when onPageChanged returns early for want of a renderer.
    ui_->cmbZoomMode->setCurrentIndex(static_cast<int>(Zoom::WholePage) - 1);
    rebuild();
}

PrintPreview::~PrintPreview() {
    // The window stops listening before waiting, so the finished handler never runs on a window
    // being destroyed; the thread must end before it is deleted.
    if (worker_) {
        worker_->disconnect(this);
        worker_->wait();
        delete worker_;
    }
}

int PrintPreview::pageCount() const {
    // Zero until the first layout has finished.
    return renderer_ ? renderer_->pageCount() : 0;
}

int PrintPreview::pagesShown() const {
    switch (zoom_) {
    case Zoom::Thumbnail:
        // All pages, and at least one for an empty report.
        return std::max(pageCount(), 1);
    case Zoom::TwoPages:
        return 2;
    default:
        return 1;
    }
}

FileWriter& PrintPreview::writer() const {
    // Without a writer from the services, the default file writer.
    return services_.writer ? *services_.writer : defaultFileWriter();
}

// --- Building

void PrintPreview::rebuild() {
    // Any number of requests during a build lead to one more build after it.
    if (worker_) {
        rebuildPending_ = true;
        return;
    }
    // A fresh document each time, on the printer's current paper and margins; document_ keeps the
    // last finished one meanwhile, so saving and document() still work.
    auto document = std::make_shared<report::ReportDocument>(geometryOf(printer_));
    // A failed Status becomes an exception so that runGuarded deals with it under the build
    // activity.
    runGuarded(services_.reporter, report::kBuildActivity, [&] {
        const Status built = source_(*document);
        if (!built)
            throw std::runtime_error(built.error());
    });

    // Laying out thousands of rows takes a while: the worker does it while the window goes on.
    setBusy(true);
    // The worker writes only into these shared holders, never into the window's members; the
    // finished handler reads them on the window's thread.
    auto laidOut = std::make_shared<std::shared_ptr<report::PageRenderer>>();
    auto failure = std::make_shared<std::string>();
    // Every std::exception is caught inside the thread and carried out as text, so none escapes
    // the worker.
    worker_ = QThread::create([document, laidOut, failure] {
        try {
            *laidOut = std::make_shared<report::PageRenderer>(*document);
        } catch (const std::exception& e) {
            *failure = e.what();
        }
    });
    // The thread object lives on the window's thread, so this handler runs there after the layout
    // ends. worker_ is cleared first so a pending rebuild can start.
    connect(worker_, &QThread::finished, this, [this, document, laidOut, failure] {
        worker_->deleteLater();
        worker_ = nullptr;
        // On failure the previous document and renderer stay, and the pages are still refreshed.
        if (!failure->empty()) {
            services_.reporter.reportError(report::kBuildActivity, "",
                                           support::failureFrom(std::runtime_error(*failure)));
        } else {
            document_ = document;
            renderer_ = *laidOut;
        }
        onLayoutDone();
    });
    worker_->start();
}

void PrintPreview::onLayoutDone() {
    setBusy(false);
    // The repaint may report a changed page; syncing_ keeps onPreviewChanged from taking it as the
    // user scrolling.
    syncing_ = true;
    vp_->updatePreview();
    syncing_ = false;
    // A shorter report pulls the page back: previewed page 12 of a new 9-page report becomes 9; an
    // empty one gives 1.
    previewed_ = std::clamp(previewed_, 1, std::max(pageCount(), 1));
    updateScroller();
    // The signal waits for the last build, so documentShown marks pages that match the latest
    // request.
    if (rebuildPending_) {
        rebuildPending_ = false;
        rebuild();
        return;
    }
    emit documentShown();
}

void PrintPreview::setBusy(bool busy) {
    ui_->lblStatus->setText(busy ? QStringLiteral("Building the report...") : QString());
    // Setup, printing and saving wait for the build; zooming and paging stay available.
    for (QPushButton* button :
         {ui_->cmdPageSetup, ui_->cmdPrinterSetup, ui_->cmdPrint, ui_->cmdSaveFile, ui_->cmdSavePdf})
        button->setEnabled(!busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void PrintPreview::paintPages(QPrinter* printer) {
    // With no pages nothing is drawn and the page area stays blank.
    if (!renderer_ || renderer_->pageCount() == 0)
        return;
    QPainter painter(printer);
    renderer_->print(painter, *printer);
}

// --- Zoom and pages

void PrintPreview::onZoomChosen(int index) {
    const QString text = ui_->cmbZoomMode->itemText(index);
    syncing_ = true;
    // A percentage item sets a fixed zoom from its number: "150%" gives 1.5.
    if (text.contains(QLatin1Char('%'))) {
        zoom_ = Zoom::Percent;
        vp_->setViewMode(QPrintPreviewWidget::SinglePageView);
        vp_->setZoomFactor(text.left(text.indexOf(QLatin1Char('%'))).toDouble() / 100.0);
    } else {
        // Otherwise the index gives the Zoom: 0 Thumbnail, 1 TwoPages, 2 WholePage, 3 PageWidth.
        zoom_ = static_cast<Zoom>(index + 1);
        switch (zoom_) {
        case Zoom::Thumbnail:
            vp_->setViewMode(QPrintPreviewWidget::AllPagesView);
            break;
        case Zoom::TwoPages:
            // The page area's own facing pages pair a page with the one before it; here the previewed
            // page and the next are shown side by side, wherever they are.
            vp_->setViewMode(QPrintPreviewWidget::SinglePageView);
            vp_->setZoomFactor(vp_->zoomFactor()); // the page area stops fitting by itself
            break;
        case Zoom::PageWidth:
            vp_->setViewMode(QPrintPreviewWidget::SinglePageView);
            vp_->setZoomMode(QPrintPreviewWidget::FitToWidth);
            break;
        default:
            vp_->setViewMode(QPrintPreviewWidget::SinglePageView);
            vp_->setZoomMode(QPrintPreviewWidget::FitInView);
            break;
        }
    }
    // In TwoPages the pages lie in one row that the page scroll bar below pages through; the page
    // area's own scroll bars would only show a slice of that row.
    if (auto* view = vp_->findChild<QGraphicsView*>()) {
        const auto policy = zoom_ == Zoom::TwoPages ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
        view->setHorizontalScrollBarPolicy(policy);
        view->setVerticalScrollBarPolicy(policy);
    }
    syncing_ = false;
    updateScroller();
}

void PrintPreview::updateScroller() {
    {
        // Blocked so that setting the maximum and value makes no call of its own; onPageChanged
        // then runs once below, even when the value stays, to refresh the steps and the indicator
        // for a new zoom or page count.
        const QSignalBlocker block(ui_->scrlPage);
        ui_->scrlPage->setMaximum(std::max(pageCount(), 1));
        ui_->scrlPage->setValue(previewed_);
    }
    onPageChanged(ui_->scrlPage->value());
}

void PrintPreview::onPageChanged(int value) {
    const int shown = pagesShown();
    // The scroll steps match the pages shown: in two-page zoom a click moves by 2.
    ui_->scrlPage->setSingleStep(shown);
    ui_->scrlPage->setPageStep(shown);
    previewed_ = value;
    if (!renderer_)
        return; // nothing built yet: the indicator keeps its first text
    const int count = pageCount();
    // The last page on screen, cut at the end: page 5 of 9 with two shown gives "5 - 6 of 9"; page
    // 9 gives min(10, 9) = 9, so "9 of 9"; thumbnails of 9 pages from page 1 give "1 - 9 of 9".
    const int lastShown = std::max(std::min(previewed_ + shown - 1, count), previewed_);
    ui_->lblPage->setText(lastShown > previewed_
                              ? QStringLiteral("%1 - %2 of %3").arg(previewed_).arg(lastShown).arg(count)
                              : QStringLiteral("%1 of %2").arg(previewed_).arg(count));
    syncing_ = true;
    vp_->setCurrentPage(previewed_);
    showPair();
    syncing_ = false;
}

void PrintPreview::onPreviewChanged() {
    // The user scrolled the page area itself: the scroll bar and the indicator follow.
    if (syncing_ || zoom_ == Zoom::TwoPages || zoom_ == Zoom::Thumbnail || !renderer_)
        return;
    // A current page below 1 is never taken.
    if (vp_->currentPage() != previewed_ && vp_->currentPage() >= 1) {
        previewed_ = vp_->currentPage();
        updateScroller();
    }
}

void PrintPreview::showPair() {
    if (zoom_ != Zoom::TwoPages)
        return;
    auto* view = vp_->findChild<QGraphicsView*>();
    if (!view || !view->scene())
        return;
    // The pages in one row, in page order (the order the page area added them).
    QList<QGraphicsItem*> pages;
    // Items without a parent are taken as pages, in the order the page area stacked them.
    for (QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder)) {
        if (!item->parentItem())
            pages.push_back(item);
    }
    // When those items do not match the page count one for one, the page area's own layout is left
    // as it is.
    if (pages.isEmpty() || pages.size() != pageCount())
        return;
    qreal x = 0;
    // Pages end to end from x 0: with width w, page k starts at (k - 1) times w.
    for (QGraphicsItem* page : pages) {
        page->setPos(x, 0);
        x += page->boundingRect().width();
    }
    // Room for two pages beside the last one too, so that the scale stays as the user paged on.
    const qreal width = pages.front()->boundingRect().width();
    const QRectF all = view->scene()->itemsBoundingRect();
    const qreal margin = width * 0.02;
    // The scene reaches one page width past the last page, so that the last page's pair fits at
    // the same scale.
    view->scene()->setSceneRect(all.adjusted(-margin, -margin, width + margin, margin));
    const int first = std::clamp(previewed_, 1, static_cast<int>(pages.size()));
    // The target is the previewed page and the room of the next one: twice a page wide, with a 2%
    // border.
    QRectF target = pages[first - 1]->sceneBoundingRect();
    target.setWidth(2 * width);
    target.adjust(-margin, -margin, margin, margin);
    view->fitInView(target, Qt::KeepAspectRatio);
    view->centerOn(target.center());
}

bool PrintPreview::eventFilter(QObject* watched, QEvent* event) {
    // Queued so that the pair is laid out after the view has taken its new size.
    if (event->type() == QEvent::Resize && zoom_ == Zoom::TwoPages)
        QMetaObject::invokeMethod(this, &PrintPreview::showPair, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

// --- Setup, printing, saving

void PrintPreview::onPageSetupClicked() {
    // The window's own dialogs when the services bring none.
    PrinterDialogs own;
    (services_.dialogs ? *services_.dialogs : own).pageSetup(printer_, this);
    rebuild(); // whether or not anything changed
}

void PrintPreview::onPrinterSetupClicked() {
    PrinterDialogs own;
    (services_.dialogs ? *services_.dialogs : own).printerSetup(printer_, this);
    rebuild();
}

void PrintPreview::onPrintClicked() {
    runGuarded(services_.reporter, "printing", [this] {
        PrinterDialogs own;
        // Nothing prints before the first layout or when the user cancels the print dialog.
        if (!renderer_ || !(services_.dialogs ? *services_.dialogs : own).print(printer_, pageCount(), this))
            return;
        // fromPage is 0 when no range was chosen; printing then starts at page 1.
        const int first = std::max(printer_.fromPage(), 1);
        const int last = printer_.toPage(); // 0: to the end
        QPainter painter;
        // The exception goes to runGuarded, which reports it under "printing".
        if (!painter.begin(&printer_))
            throw std::runtime_error("The printer could not be started.");
        renderer_->print(painter, printer_, first, last);
        painter.end();
        printer_.setPrintRange(QPrinter::AllPages); // the preview shows every page again
    });
}

void PrintPreview::onSaveFileClicked() {
    // No path means the user cancelled.
    const auto path =
        services_.prompts.saveFile(FileChoice{"Save Report to File (RTF)", services_.saveFolder, "*.rtf",
                                              "Rich Text (*.rtf *.RTF);;All files (*)"});
    if (!path)
        return;
    // A name without the extension is refused after the dialog, and nothing is written.
    if (!endsWithNoCase(*path, "rtf")) {
        services_.prompts.message(formatError(
            "The file format must be an RTF file, so the filename must have an extension of .rtf."));
        return;
    }
    // The report goes straight to the chosen file, whole or not at all.
    if (!report::writeRtf(*document_, *path, writer()))
        services_.prompts.message(exchange::exportFileOpenError());
}

void PrintPreview::onSavePdfClicked() {
    const auto path = services_.prompts.saveFile(FileChoice{"Save Report to File (PDF)", services_.saveFolder,
                                                            "*.pdf", "PDF (*.pdf *.PDF);;All files (*)"});
    if (!path)
        return;
    if (!endsWithNoCase(*path, "pdf")) {
        services_.prompts.message(formatError(
            "The file format must be a PDF file, so the filename must have an extension of .pdf."));
        return;
    }
    // Saves the last finished document through the writer from the services or the default one.
    if (!report::writePdf(*document_, *path, writer()))
        services_.prompts.message(exchange::exportFileOpenError());
}

} // namespace rova::app
