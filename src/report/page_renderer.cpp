#include "page_renderer.h"

#include "platform/qt_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace rova::report {

namespace {

constexpr double kCellPad = 60;   // twips left and right of a cell's text
constexpr double kRowPad = 30;    // twips above and below a row's text
constexpr double kRuleWidth = 10; // twips (half a point)

QFont reportFont(bool bold) {
    QFont font(QString::fromLatin1(kReportFontFamily));
    font.setStyleHint(QFont::Serif);
    // One twip is one unit of the layout: sizes and advances come out in twips, the same on any device.
    font.setPixelSize(kReportFontTwips);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setBold(bold);
    return font;
}

struct TextItem {
    QPointF baseline;
    QString text;
    bool bold = false;
};

struct PictureItem {
    QRectF place;
    QImage image;
};

struct PageItems {
    std::vector<TextItem> texts;
    std::vector<QLineF> rules;
    std::vector<PictureItem> pictures;
};

} // namespace

struct PageRenderer::Layout {
    PageGeometry page;
    QString footer;
    QFont regular = reportFont(false);
    QFont bold = reportFont(true);
    QFontMetricsF regularMetrics{regular};
    QFontMetricsF boldMetrics{bold};
    double lineHeight = 0;
    std::vector<PageItems> pages;
    double y = 0;

    explicit Layout(const ReportDocument& document);

    const QFontMetricsF& metrics(bool isBold) const { return isBold ? boldMetrics : regularMetrics; }

    // Advances of the first 256 characters, measured once per font: a report measures every cell,
    // and shaping each one anew would take most of the layout's time.
    mutable std::array<std::array<double, 256>, 2> charAdvance{};
    mutable std::array<std::array<bool, 256>, 2> charKnown{};
    double advance(QChar c, bool isBold) const {
        const auto f = static_cast<std::size_t>(isBold);
        const char16_t u = c.unicode();
        if (u >= 256)
            return metrics(isBold).horizontalAdvance(c);
        if (!charKnown[f][u]) {
            charAdvance[f][u] = metrics(isBold).horizontalAdvance(c);
            charKnown[f][u] = true;
        }
        return charAdvance[f][u];
    }
    // The width of a text: the sum of its characters' advances (the font is used without kerning).
    double width(const QString& text, bool isBold) const {
        double sum = 0;
        for (const QChar c : text)
            sum += advance(c, isBold);
        return sum;
    }
    double top() const { return page.marginTop; }
    // The end of the text area: the bottom margin, which holds the footer; a margin too narrow for
    // the footer line gives the text area up to where the footer fits.
    double bottom() const {
        const double footerRoom = footer.isEmpty() ? 0 : 2 * lineHeight;
        return page.height - std::max(static_cast<double>(page.marginBottom), footerRoom);
    }
    double left() const { return page.marginLeft; }
    double usable() const { return page.usableWidth(); }

    void newPage() {
        pages.emplace_back();
        y = top();
    }
    void addText(double x, double lineTop, QString text, bool isBold) {
        if (text.isEmpty())
            return;
        pages.back().texts.push_back(
            {QPointF(x, lineTop + metrics(isBold).ascent()), std::move(text), isBold});
    }

    // The text cut into lines no wider than width: at blanks where it can be, inside a word that is
    // wider than the line by itself.
    std::vector<QString> wrap(const QString& text, double width, bool isBold) const;
    void layoutParagraph(const Paragraph& paragraph);
    void layoutTable(const Table& table);
    void layoutPicture(const Picture& picture);
};

std::vector<QString> PageRenderer::Layout::wrap(const QString& text, double width, bool isBold) const {
    if (this->width(text, isBold) <= width)
        return {text};
    std::vector<QString> lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (this->width(rest, isBold) <= width) {
            lines.push_back(rest);
            break;
        }
        // The longest prefix that fits, then back to the last blank in it.
        qsizetype fit = 0;
        double advance = 0;
        while (fit < rest.size()) {
            const double next = advance + this->advance(rest.at(fit), isBold);
            if (next > width)
                break;
            advance = next;
            ++fit;
        }
        if (fit == 0)
            fit = 1; // a single character wider than the column still takes a line
        qsizetype cut = fit;
        if (fit < rest.size() && rest.at(fit) != QLatin1Char(' ')) {
            const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), fit - 1);
            if (blank > 0)
                cut = blank;
        }
        lines.push_back(rest.left(cut));
        rest = rest.mid(cut);
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
    }
    return lines;
}

void PageRenderer::Layout::layoutParagraph(const Paragraph& paragraph) {
    for (const std::string& line : paragraph.lines) {
        for (const QString& piece : wrap(platform::toQString(line), usable(), paragraph.bold)) {
            if (y + lineHeight > bottom() && y > top())
                newPage();
            double x = left();
            if (paragraph.alignment == Alignment::Center)
                x += (usable() - width(piece, paragraph.bold)) / 2;
            else if (paragraph.alignment == Alignment::Right)
                x += usable() - width(piece, paragraph.bold);
            addText(x, y, piece, paragraph.bold);
            y += lineHeight;
        }
    }
}

void PageRenderer::Layout::layoutTable(const Table& table) {
    if (table.columns.empty())
        return;
    std::vector<double> columnLeft;
    double x = left();
    for (const TableColumn& column : table.columns) {
        columnLeft.push_back(x);
        x += column.width;
    }
    const double tableRight = x;

    // Each cell cut into lines: at its own breaks, then to the column's width.
    const auto cellLines = [&](const std::vector<std::string>& cells, bool isBold) {
        std::vector<std::vector<QString>> lines(table.columns.size());
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const double width = std::max(1.0, table.columns[c].width - 2 * kCellPad);
            for (const std::string& part : splitLines(c < cells.size() ? cells[c] : std::string()))
                for (QString& piece : wrap(platform::toQString(part), width, isBold))
                    lines[c].push_back(std::move(piece));
        }
        return lines;
    };
    const auto drawLines = [&](const std::vector<std::vector<QString>>& lines, std::size_t from,
                               std::size_t count, bool isBold) {
        for (std::size_t c = 0; c < lines.size(); ++c) {
            for (std::size_t i = from; i < from + count && i < lines[c].size(); ++i) {
                const double lineTop = y + kRowPad + static_cast<double>(i - from) * lineHeight;
                const TableColumn& column = table.columns[c];
                double textX = columnLeft[c] + kCellPad;
                if (column.rightAligned)
                    textX = columnLeft[c] + column.width - kCellPad - width(lines[c][i], isBold);
                addText(textX, lineTop, lines[c][i], isBold);
            }
        }
    };
    const auto rule = [&] { pages.back().rules.emplace_back(left(), y, tableRight, y); };
    const auto lineCount = [](const std::vector<std::vector<QString>>& lines) {
        std::size_t n = 1;
        for (const auto& cell : lines)
            n = std::max(n, cell.size());
        return n;
    };

    const std::vector<std::vector<QString>> header = cellLines(table.header, true);
    const std::size_t headerLines = lineCount(header);
    const double headerHeight = static_cast<double>(headerLines) * lineHeight + 2 * kRowPad;
    const auto drawHeader = [&] {
        drawLines(header, 0, headerLines, true);
        y += headerHeight;
        rule();
    };
    // The header row with room for one line of body below it, on this page or the next.
    if (y + headerHeight + lineHeight + 2 * kRowPad > bottom() && y > top())
        newPage();
    drawHeader();
    double bodyTop = y; // where the first row of a page goes
    for (const std::vector<std::string>& cells : table.rows) {
        const std::vector<std::vector<QString>> lines = cellLines(cells, false);
        const std::size_t count = lineCount(lines);
        const double height = static_cast<double>(count) * lineHeight + 2 * kRowPad;
        if (y + height > bottom() && y > bodyTop) {
            newPage();
            drawHeader();
            bodyTop = y;
        }
        // A row taller than what is left of a page goes on over the next pages, under their header.
        std::size_t from = 0;
        while (from < count) {
            const auto room = static_cast<std::size_t>(
                std::max(0.0, std::floor((bottom() - y - 2 * kRowPad) / lineHeight)));
            const std::size_t take = std::min(std::max<std::size_t>(room, 1), count - from);
            drawLines(lines, from, take, false);
            y += static_cast<double>(take) * lineHeight + 2 * kRowPad;
            from += take;
            if (from < count) {
                newPage();
                drawHeader();
                bodyTop = y;
            }
        }
        if (table.border == TableBorder::RowRules)
            rule();
    }
}

void PageRenderer::Layout::layoutPicture(const Picture& picture) {
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(picture.png.data()),
                            static_cast<int>(picture.png.size()), "PNG"))
        return; // bytes that are no picture take no room
    // No wider than the text and no taller than a page, keeping its proportions.
    double width = picture.width;
    double height = picture.height;
    const double scale = std::min({1.0, usable() / width, (bottom() - top()) / height});
    width *= scale;
    height *= scale;
    if (y + height > bottom() && y > top())
        newPage();
    pages.back().pictures.push_back(
        {QRectF(left() + (usable() - width) / 2, y, width, height), std::move(image)});
    y += height + lineHeight / 2;
}

PageRenderer::Layout::Layout(const ReportDocument& document)
    : page(document.page()), footer(platform::toQString(document.footer())) {
    lineHeight = std::ceil(regularMetrics.lineSpacing());
    newPage();
    for (const Block& block : document.blocks()) {
        if (const auto* paragraph = std::get_if<Paragraph>(&block))
            layoutParagraph(*paragraph);
        else if (const auto* table = std::get_if<Table>(&block))
            layoutTable(*table);
        else if (const auto* picture = std::get_if<Picture>(&block))
            layoutPicture(*picture);
        else
            newPage();
    }
}

// Millimetres are exact for the paper sizes of both families (A4 is 210 x 297 mm, Letter 215.9 x 279.4);
// Qt's points are rounded to whole points.
constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;

PageGeometry pageGeometryOf(const QPageLayout& layout) {
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const auto twips = [](double mm) { return static_cast<int>(std::lround(mm * kTwipsPerMm)); };
    return PageGeometry{twips(paper.width()),   twips(paper.height()), twips(margins.left()),
                        twips(margins.right()), twips(margins.top()),  twips(margins.bottom())};
}

QPageLayout pageLayoutOf(const PageGeometry& page) {
    const bool landscape = page.width > page.height;
    const auto mm = [](int twips) { return twips / kTwipsPerMm; };
    // The page size is named portrait; the orientation turns it.
    const QSizeF portrait =
        landscape ? QSizeF(mm(page.height), mm(page.width)) : QSizeF(mm(page.width), mm(page.height));
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(
        size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(mm(page.marginLeft), mm(page.marginTop), mm(page.marginRight), mm(page.marginBottom)),
        QPageLayout::Millimeter);
}

PageRenderer::PageRenderer(const ReportDocument& document) : layout_(std::make_unique<Layout>(document)) {}
PageRenderer::~PageRenderer() = default;
PageRenderer::PageRenderer(PageRenderer&&) noexcept = default;
PageRenderer& PageRenderer::operator=(PageRenderer&&) noexcept = default;

int PageRenderer::pageCount() const {
    return static_cast<int>(layout_->pages.size());
}

const PageGeometry& PageRenderer::page() const {
    return layout_->page;
}

void PageRenderer::drawPage(QPainter& painter, int page, const QRectF& paperRect) const {
    if (page < 1 || page > pageCount())
        return;
    const Layout& l = *layout_;
    const PageItems& items = l.pages[static_cast<std::size_t>(page - 1)];
    painter.save();
    painter.translate(paperRect.topLeft());
    painter.scale(paperRect.width() / l.page.width, paperRect.height() / l.page.height);
    painter.setPen(QPen(Qt::black, kRuleWidth));
    for (const QLineF& line : items.rules)
        painter.drawLine(line);
    for (const PictureItem& picture : items.pictures)
        painter.drawImage(picture.place, picture.image);
    bool bold = false;
    painter.setFont(l.regular);
    for (const TextItem& item : items.texts) {
        if (item.bold != bold) {
            bold = item.bold;
            painter.setFont(bold ? l.bold : l.regular);
        }
        painter.drawText(item.baseline, item.text);
    }
    // The footer below the text area: left, centre and right parts.
    if (!l.footer.isEmpty()) {
        const QString text = platform::toQString(footerForPage(platform::fromQString(l.footer), page));
        const QStringList shown = text.split(QLatin1Char('|'));
        const double baseline = l.bottom() + l.lineHeight / 2 + l.regularMetrics.ascent();
        painter.setFont(l.regular);
        for (qsizetype i = 0; i < shown.size() && i < 3; ++i) {
            const double advance = l.width(shown[i], false);
            double x = l.left();
            if (i == 1)
                x += (l.usable() - advance) / 2;
            else if (i == 2)
                x += l.usable() - advance;
            painter.drawText(QPointF(x, baseline), shown[i]);
        }
    }
    painter.restore();
}

void PageRenderer::print(QPainter& painter, QPagedPaintDevice& device, int first, int last) const {
    first = std::max(first, 1);
    last = last <= 0 ? pageCount() : std::min(last, pageCount());
    const QPageLayout pageLayout = device.pageLayout();
    const int resolution = device.logicalDpiX();
    const QRect full = pageLayout.fullRectPixels(resolution);
    const QRect paint = pageLayout.paintRectPixels(resolution);
    const QRectF paper(QPointF(full.left() - paint.left(), full.top() - paint.top()), QSizeF(full.size()));
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        drawPage(painter, page, paper);
    }
}

std::vector<std::string> PageRenderer::pageText(int page) const {
    std::vector<std::string> lines;
    if (page < 1 || page > pageCount())
        return lines;
    const PageItems& items = layout_->pages[static_cast<std::size_t>(page - 1)];
    double lineY = -1;
    for (const TextItem& item : items.texts) {
        if (lines.empty() || std::abs(item.baseline.y() - lineY) > 1) {
            lines.emplace_back();
            lineY = item.baseline.y();
        } else {
            lines.back() += '|';
        }
        lines.back() += platform::fromQString(item.text);
    }
    if (!layout_->footer.isEmpty())
        lines.push_back(footerForPage(platform::fromQString(layout_->footer), page));
    return lines;
}

} // namespace rova::report
