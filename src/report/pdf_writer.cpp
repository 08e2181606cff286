/*
 * Renders a report document to PDF bytes in memory and hands them to a file writer. The renderer
 * lays out the pages once. A QPdfWriter on a QBuffer takes the document's paper with no margins,
 * and the renderer prints every page on it through a painter.
 */
#include "pdf_writer.h"

#include "page_renderer.h"
#include "support/product.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace rova::report {

std::string pdfBytes(const ReportDocument& document) {
    const PageRenderer renderer(document);
    const PageGeometry& page = renderer.page();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in this block, so the painter is ended and the writer
        // destroyed before the buffer's bytes are taken.
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromLatin1(support::kProductName));
        writer.setCreator(QString::fromLatin1(support::kApplicationName));
        // The document draws its own margins: the writer keeps none.
        PageGeometry paper = page;
        // Zero margins make the writer's paint area the whole paper, so only the document's own
        // margins remain.
        paper.marginLeft = paper.marginRight = paper.marginTop = paper.marginBottom = 0;
        writer.setPageLayout(pageLayoutOf(paper));
        QPainter painter(&writer);
        // The default range prints every page, from the first to the last.
        renderer.print(painter, writer);
        painter.end();
    }
    return buffer.data().toStdString();
}

WriteResult writePdf(const ReportDocument& document, const std::filesystem::path& path, FileWriter& writer) {
    return writer.write(path, pdfBytes(document));
}

} // namespace rova::report
