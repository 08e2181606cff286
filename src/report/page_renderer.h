// Draws a report document on pages with QPainter: the preview, a printer and PDF show the same pages.
// The document is laid out once, in twips, with Liberation Serif (metrics of Times New Roman); line
// breaks and page breaks do not depend on the device, so every device gets the same page count.
#pragma once

#include "report_document.h"

#include <QRectF>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPageLayout;

namespace rova::report {

inline constexpr const char* kReportFontFamily = "Liberation Serif";
inline constexpr int kReportFontTwips = 220; // 11 point

// The paper and margins of a page layout (a printer's, after a page setup) in twips, and back.
PageGeometry pageGeometryOf(const QPageLayout& layout);
QPageLayout pageLayoutOf(const PageGeometry& page);

class PageRenderer {
public:
    // Lays the document out on its own page geometry. Needs a QGuiApplication.
    explicit PageRenderer(const ReportDocument& document);
    ~PageRenderer();
    PageRenderer(PageRenderer&&) noexcept;
    PageRenderer& operator=(PageRenderer&&) noexcept;

    int pageCount() const;
    const PageGeometry& page() const;

    // Draws page number page (1-based) so that the whole paper fills paperRect in the painter's
    // coordinates.
    void drawPage(QPainter& painter, int page, const QRectF& paperRect) const;

    // Prints pages first to last (1-based, clamped to the document; last 0 means the last page) on a
    // printer or PDF writer, one device page each; the painter must be active on device. The device's
    // own margins are allowed for, so the document's margins are the only ones.
    void print(QPainter& painter, QPagedPaintDevice& device, int first = 1, int last = 0) const;

    // The text lines drawn on a page, top to bottom, cells of a row joined by "|", blank lines left out,
    // the footer last (for tests and for text extraction checks).
    std::vector<std::string> pageText(int page) const;

private:
    struct Layout;
    std::unique_ptr<Layout> layout_;
};

} // namespace rova::report
