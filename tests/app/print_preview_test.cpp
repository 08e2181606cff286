// The preview window: its controls, zoom, the page indicator and navigation, rebuilding after the page
// setup, printing a range of pages, and saving the report as RTF and PDF.
#include "app/print_preview.h"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow" // the shared writer double names a parameter like its member
#include "common/failing_writer.h"
#pragma GCC diagnostic pop
#include "common/qt_app.h"
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "support/error_report.h"

#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <regex>

namespace {

using rova::app::PrintPreview;
using rova::test::readFile;

template <typename T> T* child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Page setup turns the paper to landscape; printing asks for the given pages into a PDF file.
class FakeDialogs : public rova::app::PrinterDialogs {
public:
    // Always turns the page to landscape and accepts. Printer setup only counts and returns false,
    // as a cancel would.
    bool pageSetup(QPrinter& printer, QWidget*) override {
        printer.setPageOrientation(QPageLayout::Landscape);
        ++setups;
        return true;
    }
    bool printerSetup(QPrinter&, QWidget*) override {
        ++setups;
        return false;
    }
    // Records the page count offered. When confirmed, output goes to a PDF file and the range is
    // set. From and to both 0 means the whole document for QPrinter.
    bool print(QPrinter& printer, int pageCount, QWidget*) override {
        offered = pageCount;
        if (!confirm)
            return false;
        printer.setOutputFileName(QString::fromStdString(output.string()));
        printer.setFromTo(from, to);
        return true;
    }
    int setups = 0, offered = 0, from = 0, to = 0;
    bool confirm = true;
    std::filesystem::path output;
};

// Pages in a PDF file: its page objects.
std::size_t pdfPages(const std::string& pdf) {
    // Counts "/Type /Page" entries not followed by "s", so the "/Type /Pages" tree nodes are left
    // out.
    static const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

class PrintPreviewTest : public rova::test::QtAppTest {
protected:
    PrintPreviewTest() { env.dataFolder = dir.path(); }

    // A report of `portraitPages` pages on upright paper, 3 on landscape: one line each.
    std::unique_ptr<PrintPreview> open(int portraitPages = 5) {
        // Counts builds. A page wider than tall gets 3 pages, otherwise portraitPages, one line
        // per page, with a page break between pages but none after the last.
        auto source = [this, portraitPages](rova::report::ReportDocument& doc) -> rova::Status {
            ++builds;
            const bool landscape = doc.page().width > doc.page().height;
            doc.startDocument();
            doc.setFooter("Tallyrate Rova|now|Page %d");
            const int pages = landscape ? 3 : portraitPages;
            for (int i = 1; i <= pages; ++i) {
                doc.paragraph("Line " + std::to_string(i) + "\r\n");
                if (i < pages)
                    doc.newPage();
            }
            // A failure is returned before endDocument, so the document keeps every page but is
            // never finished.
            if (!failWith.empty())
                return rova::Failed{failWith};
            doc.endDocument();
            return {};
        };
        auto preview = std::make_unique<PrintPreview>(
            source, PrintPreview::Services{prompts, reporter, dir.path(), &dialogs, writer});
        // Letter size is fixed so that page dimensions and page counts do not depend on the
        // machine's default printer.
        preview->printer().setPageSize(QPageSize(QPageSize::Letter));
        // A fixed window size keeps the counts of wholly visible pages stable.
        preview->resize(900, 700);
        preview->show();
        waitShown(*preview);
        return preview;
    }
    static void waitShown(PrintPreview& preview) {
        // Builds may run in the background. The helper returns at once when none is running and
        // otherwise waits up to 30 seconds for documentShown.
        if (!preview.isBuilding())
            return;
        QSignalSpy shown(&preview, &PrintPreview::documentShown);
        ASSERT_TRUE(shown.wait(30000));
    }
    static QString page(QWidget* p) { return child<QLabel>(p, "lblPage")->text(); }
    static void press(QWidget* p, const char* name) {
        QTest::mouseClick(child<QPushButton>(p, name), Qt::LeftButton);
    }
    static void zoom(QWidget* p, const char* item) {
        auto* box = child<QComboBox>(p, "cmbZoomMode");
        // Selects the zoom item by its text, as a user choice would.
        box->setCurrentIndex(box->findText(QString::fromLatin1(item)));
    }
    // The pages wholly inside the page area.
    static int fullyShown(PrintPreview& preview) {
        auto* view = preview.pageArea().findChild<QGraphicsView*>();
        // Pending layout and scroll updates are processed first. Each scene item's bounding box is
        // then mapped to viewport coordinates and counted only if it lies entirely inside.
        QApplication::processEvents();
        int n = 0;
        const QRect port = view->viewport()->rect();
        for (QGraphicsItem* item : view->scene()->items()) {
            const QRect onScreen = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
            if (port.contains(onScreen))
                ++n;
        }
        return n;
    }

    rova::test::TempDir dir;
    rova::Environment env;
    rova::test::ScriptedPrompts prompts;
    rova::support::ErrorReporter reporter{env, prompts};
    FakeDialogs dialogs;
    // Null by default; only the failing-writer test sets it, before open.
    rova::FileWriter* writer = nullptr;
    // Empty means the build succeeds.
    std::string failWith;
    int builds = 0;
};

TEST_F(PrintPreviewTest, ShowsItsControlsAndTheWholeFirstPage) {
    auto preview = open();
    QWidget* p = preview.get();
    EXPECT_EQ(p->objectName(), QStringLiteral("frmPrint"));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(preview->printer().docName(), QStringLiteral("Tallyrate"));
    EXPECT_EQ(child<QLabel>(p, "lblZoom")->text(), QStringLiteral("Zoom:"));
    auto* box = child<QComboBox>(p, "cmbZoomMode");
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    EXPECT_EQ(items.join(QLatin1Char(',')),
              QStringLiteral("Thumbnail,TwoPages,WholePage,PageWidth,25%,50%,75%,100%,150%,200%,400%"));
    EXPECT_EQ(box->currentText(), QStringLiteral("WholePage"));
    const std::pair<const char*, const char*> navigation[] = {{"cmdFirst", "First Page"},
                                                              {"cmdPrevious", "Previous Page"},
                                                              {"cmdNext", "Next Page"},
                                                              {"cmdLast", "Last Page"}};
    const char* arrows[] = {"<<", "<", ">", ">>"};
    for (std::size_t i = 0; i < 4; ++i) {
        auto* button = child<QPushButton>(p, navigation[i].first);
        EXPECT_EQ(button->text(), QLatin1String(arrows[i]));
        EXPECT_EQ(button->toolTip(), QLatin1String(navigation[i].second));
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdPageSetup", "Page Setup"},      {"cmdPrinterSetup", "Printer Setup"}, {"cmdPrint", "&Print"},
        {"cmdSaveFile", "&Save to File..."}, {"cmdSavePdf", "Save as &PDF..."},    {"cmdCancel", "&Cancel"}};
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(child<QPushButton>(p, name)->text(), QLatin1String(text)) << name;
    // The WholePage item corresponds to Qt's FitInView mode.
    EXPECT_EQ(child<QPrintPreviewWidget>(p, "vp")->zoomMode(), QPrintPreviewWidget::FitInView);

    EXPECT_EQ(preview->pageCount(), 5);
    EXPECT_EQ(preview->pageArea().pageCount(), 5);
    EXPECT_EQ(page(p), QStringLiteral("1 of 5"));
    // Pages are numbered from 1, so the page scroll bar's maximum equals the page count.
    EXPECT_EQ(child<QScrollBar>(p, "scrlPage")->maximum(), 5);
    // Opening builds the report exactly once.
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(prompts.messages.empty());

    press(p, "cmdCancel");
    EXPECT_EQ(preview->result(), QDialog::Rejected);
}

TEST_F(PrintPreviewTest, TwoPagesShowsThePreviewedPageAndTheNextAndStepsOnePage) {
    auto preview = open();
    QWidget* p = preview.get();
    auto* scroll = child<QScrollBar>(p, "scrlPage");
    zoom(p, "TwoPages");
    EXPECT_EQ(preview->pagesShown(), 2);
    // In two-page view, the page scroll bar's page step becomes 2.
    EXPECT_EQ(scroll->pageStep(), 2);
    struct Step {
        const char* button;
        const char* indicator;
        int page;
    };
    // Next and Previous step one page, not two. At page 5 there is no following page, so the
    // indicator shows "5 of 5" and only one page is wholly visible. Previous from page 1 stays on
    // page 1.
    const Step steps[] = {
        {nullptr, "1 - 2 of 5", 1},    {"cmdNext", "2 - 3 of 5", 2},     {"cmdNext", "3 - 4 of 5", 3},
        {"cmdLast", "5 of 5", 5},      {"cmdNext", "5 of 5", 5},         {"cmdPrevious", "4 - 5 of 5", 4},
        {"cmdFirst", "1 - 2 of 5", 1}, {"cmdPrevious", "1 - 2 of 5", 1},
    };
    for (const Step& s : steps) {
        if (s.button)
            press(p, s.button);
        SCOPED_TRACE(s.button ? s.button : "start");
        EXPECT_EQ(page(p), QLatin1String(s.indicator));
        EXPECT_EQ(preview->previewedPage(), s.page);
        EXPECT_EQ(scroll->value(), s.page);
        EXPECT_EQ(fullyShown(*preview), s.page == 5 ? 1 : 2);
    }
    // Moving the scroll bar directly also moves the preview and the indicator.
    scroll->setValue(3);
    EXPECT_EQ(page(p), QStringLiteral("3 - 4 of 5"));
}

TEST_F(PrintPreviewTest, TheZoomItemsSetTheModeOrThePercentage) {
    auto preview = open();
    QWidget* p = preview.get();
    QPrintPreviewWidget& vp = preview->pageArea();
    press(p, "cmdNext");
    press(p, "cmdNext");
    EXPECT_EQ(page(p), QStringLiteral("3 of 5"));
    EXPECT_EQ(vp.currentPage(), 3);

    // Percentage items switch to custom zoom with the matching factor; for example, 150% gives
    // 1.5.
    zoom(p, "150%");
    EXPECT_EQ(vp.zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(vp.zoomFactor(), 1.5);
    EXPECT_EQ(page(p), QStringLiteral("3 of 5"));
    zoom(p, "25%");
    EXPECT_DOUBLE_EQ(vp.zoomFactor(), 0.25);
    zoom(p, "PageWidth");
    EXPECT_EQ(vp.zoomMode(), QPrintPreviewWidget::FitToWidth);
    EXPECT_EQ(vp.viewMode(), QPrintPreviewWidget::SinglePageView);
    // The thumbnail view shows all pages; the indicator runs from the current page to the last, "3
    // - 5 of 5".
    zoom(p, "Thumbnail");
    EXPECT_EQ(vp.viewMode(), QPrintPreviewWidget::AllPagesView);
    EXPECT_EQ(page(p), QStringLiteral("3 - 5 of 5"));
    // WholePage restores single-page, fit-in-view display on the same page, with only that page
    // wholly visible.
    zoom(p, "WholePage");
    EXPECT_EQ(vp.viewMode(), QPrintPreviewWidget::SinglePageView);
    EXPECT_EQ(vp.zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_EQ(page(p), QStringLiteral("3 of 5"));
    EXPECT_EQ(fullyShown(*preview), 1);
}

TEST_F(PrintPreviewTest, ScrollingThePageAreaMovesTheIndicatorAndTheScrollBar) {
    auto preview = open();
    QWidget* p = preview.get();
    auto* view = preview->pageArea().findChild<QGraphicsView*>();
    // Scrolling the page area's own bar to the bottom must update the indicator and the page
    // scroll bar once events are processed.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(page(p), QStringLiteral("5 of 5"));
    EXPECT_EQ(child<QScrollBar>(p, "scrlPage")->value(), 5);
    press(p, "cmdPrevious");
    EXPECT_EQ(page(p), QStringLiteral("4 of 5"));
    EXPECT_EQ(preview->pageArea().currentPage(), 4);
}

TEST_F(PrintPreviewTest, PageSetupAndPrinterSetupRebuildTheReport) {
    auto preview = open();
    QWidget* p = preview.get();
    press(p, "cmdLast");
    // The fake page setup turns the paper to landscape and triggers a rebuild. While it runs,
    // Print is disabled and the status text is shown.
    press(p, "cmdPageSetup");
    EXPECT_TRUE(preview->isBuilding());
    EXPECT_FALSE(child<QPushButton>(p, "cmdPrint")->isEnabled()) << "nothing to print while it builds";
    EXPECT_EQ(child<QLabel>(p, "lblStatus")->text(), QStringLiteral("Building the report..."));
    waitShown(*preview);
    EXPECT_EQ(builds, 2);
    EXPECT_GT(preview->document().page().width, preview->document().page().height);
    // 1440 twips make an inch.
    EXPECT_EQ(preview->document().page().marginLeft, 1440) << "an inch, unless the user changes it";
    EXPECT_EQ(preview->pageCount(), 3);
    // The last page, 5, is clamped to the new last page, 3.
    EXPECT_EQ(page(p), QStringLiteral("3 of 3")) << "the page shown stays inside the new document";
    EXPECT_TRUE(child<QPushButton>(p, "cmdPrint")->isEnabled());
    EXPECT_TRUE(child<QLabel>(p, "lblStatus")->text().isEmpty());

    // The fake printer setup returns false as a cancel, yet a rebuild still follows; setups now
    // counts both dialogs.
    press(p, "cmdPrinterSetup"); // cancelled: rebuilt all the same
    waitShown(*preview);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(dialogs.setups, 2);
}

TEST_F(PrintPreviewTest, ARebuildAskedForDuringABuildRunsAfterIt) {
    auto preview = open();
    QSignalSpy shown(preview.get(), &PrintPreview::documentShown);
    // The first call starts a build, and the next two merge into a single later build. That makes
    // 3 builds including the one at opening, and documentShown fires only once, at the end.
    preview->rebuild();
    preview->rebuild();
    preview->rebuild();
    waitShown(*preview);
    EXPECT_EQ(builds, 3) << "the first, then one more for those asked for meanwhile";
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(PrintPreviewTest, PrintsThePagesChosenInThePrintDialog) {
    auto preview = open();
    dialogs.output = dir / "printed.pdf";
    dialogs.from = 2;
    dialogs.to = 3;
    press(preview.get(), "cmdPrint");
    // The print dialog is offered all 5 pages; pages 2 to 3 give a 2-page PDF.
    EXPECT_EQ(dialogs.offered, 5);
    EXPECT_EQ(pdfPages(readFile(dialogs.output)), 2u);

    dialogs.output = dir / "all.pdf";
    dialogs.from = dialogs.to = 0;
    press(preview.get(), "cmdPrint");
    EXPECT_EQ(pdfPages(readFile(dialogs.output)), 5u);

    // A declined print dialog writes nothing and shows no message.
    dialogs.confirm = false;
    dialogs.output = dir / "cancelled.pdf";
    press(preview.get(), "cmdPrint");
    EXPECT_FALSE(std::filesystem::exists(dir / "cancelled.pdf"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PrintPreviewTest, SaveToFileWantsANameEndingInRtfAndWritesTheReportThere) {
    auto preview = open();
    struct Case {
        const char* name;
        bool written;
    };
    // The check ignores case and only needs the name to end in "rtf": "reportrtf" passes, while
    // "rtf.doc" and "report.txt" are refused.
    const Case cases[] = {
        {"report.RTF", true}, {"reportrtf", true}, {"report.txt", false}, {"rtf.doc", false}};
    for (const Case& c : cases) {
        prompts.choosePath(dir / c.name);
        press(preview.get(), "cmdSaveFile");
        SCOPED_TRACE(c.name);
        ASSERT_EQ(std::filesystem::exists(dir / c.name), c.written);
        if (c.written) {
            const std::string rtf = readFile(dir / c.name);
            EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
            EXPECT_NE(rtf.find("Line 5"), std::string::npos);
            EXPECT_TRUE(prompts.messages.empty());
        } else {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].title, "File Format Error");
            EXPECT_EQ(prompts.messages[0].text,
                      "The file format must be an RTF file, so the filename must have an extension of .rtf.");
            EXPECT_EQ(prompts.messages[0].buttons, rova::Buttons::Ok);
            EXPECT_EQ(prompts.messages[0].icon, rova::Icon::None);
            prompts.messages.clear();
        }
    }
    // The first file request shows the title, pattern and filter, and starts in the data folder.
    const rova::FileChoice& asked = prompts.fileRequests.at(0);
    EXPECT_EQ(asked.title, "Save Report to File (RTF)");
    EXPECT_EQ(asked.fileName, "*.rtf");
    EXPECT_EQ(asked.filter, "Rich Text (*.rtf *.RTF);;All files (*)");
    EXPECT_EQ(asked.startFolder, dir.path());

    // A cancelled file choice writes nothing, shows no message and leaves no scratch report in the
    // data folder.
    prompts.choosePath(std::nullopt); // cancelled
    press(preview.get(), "cmdSaveFile");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(env.dataFolder / "report.rtf")) << "no scratch file";
}

TEST_F(PrintPreviewTest, AReportThatCannotBeWrittenIsReportedAndTheOldFileStays) {
    rova::test::FailingWriter failing(rova::test::FailingWriter::FailAt::Write);
    writer = &failing;
    auto preview = open();
    rova::test::writeFile(dir / "old.rtf", "old");
    rova::test::writeFile(dir / "old.pdf", "old");
    for (const char* name : {"old.rtf", "old.pdf"}) {
        prompts.choosePath(dir / name);
        // Character 4 tells the cases apart: "old.rtf" has 'r' there and goes to Save to File,
        // "old.pdf" has 'p' and goes to Save as PDF.
        press(preview.get(), name[4] == 'r' ? "cmdSaveFile" : "cmdSavePdf");
        ASSERT_EQ(prompts.messages.size(), 1u) << name;
        EXPECT_EQ(prompts.messages[0].title, "File Open Error");
        EXPECT_EQ(prompts.messages[0].text,
                  "The filename could not be created.  Please make sure the filename is valid.");
        EXPECT_EQ(prompts.messages[0].icon, rova::Icon::Exclamation);
        // The failed write leaves the existing file's contents in place.
        EXPECT_EQ(readFile(dir / name), "old");
        prompts.messages.clear();
    }
}

TEST_F(PrintPreviewTest, SaveAsPdfWritesTheSamePages) {
    auto preview = open();
    prompts.choosePath(dir / "report.pdf");
    press(preview.get(), "cmdSavePdf");
    const std::string pdf = readFile(dir / "report.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdfPages(pdf), 5u);
    EXPECT_EQ(prompts.fileRequests.at(0).title, "Save Report to File (PDF)");

    prompts.choosePath(dir / "report.rtf");
    // An .rtf name given to the PDF save is refused with a format error, and nothing is created.
    press(preview.get(), "cmdSavePdf");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "File Format Error");
    EXPECT_FALSE(std::filesystem::exists(dir / "report.rtf"));
}

TEST_F(PrintPreviewTest, AFailedBuildIsReportedAndWhatWasBuiltIsShown) {
    // The build fails after adding all five pages, before ending the document.
    failWith = "the loan table could not be read";
    auto preview = open();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");
    EXPECT_EQ(prompts.messages[0].text.rfind("An error occurred while building the print document.", 0), 0u);
    EXPECT_NE(prompts.messages[0].text.find("the loan table could not be read"), std::string::npos);
    // The unfinished document is still shown with all of its 5 pages.
    EXPECT_FALSE(preview->document().finished());
    EXPECT_EQ(preview->pageCount(), 5);
}

} // namespace
