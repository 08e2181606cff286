#include "pdf_writer.h"

#include "page_renderer.h"
#include "support/product.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace rova::report {

std::string pdfBytes(const ReportDocument& document) {
    const PageRenderer renderer(document);
    const PageGeometry& page = renderer.page();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromLatin1(support::kProductName));
        writer.setCreator(QString::fromLatin1(support::kApplicationName));
        // Twips to points: 20 to the point. The document draws its own margins.
        const QPageSize size(QSizeF(page.width / 20.0, page.height / 20.0), QPageSize::Point, QString(),
                             QPageSize::FuzzyMatch);
        writer.setPageLayout(
            QPageLayout(size, page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter(&writer);
        renderer.print(painter, writer);
        painter.end();
    }
    return buffer.data().toStdString();
}

WriteResult writePdf(const ReportDocument& document, const std::filesystem::path& path, FileWriter& writer) {
    return writer.write(path, pdfBytes(document));
}

} // namespace rova::report
