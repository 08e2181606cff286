/*
 * Turns an amortization schedule into two charts: a balance line (with a dashed line for the
 * schedule without extras when one is given) and stacked principal and interest per loan year.
 * amortChartData sums per-payment figures into years. makeAmortChart builds a fresh chart from
 * that data, which the widget shows, renderAmortChart draws to an image and amortChartFile writes
 * as PNG or SVG bytes. AmortChartView keeps the data and rebuilds both charts on every setData.
 * After each rebuild it finds their series again by object name to hook hover tooltips, and its
 * list switches between the two pages.
 */
#include "amort_chart_view.h"

#include "calc/format.h"
#include "platform/qt_text.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace rova::app {

namespace {

// Object names by which the widget finds series again after each chart is rebuilt; the chart
// makers and the lookups must use the same names.
const QString kBalanceName = QStringLiteral("balance");
const QString kBaseBalanceName = QStringLiteral("baseBalance");
const QString kYearsName = QStringLiteral("years");

// Money values in tooltips use the shared calc formatting with two decimals.
QString amount(double value) {
    return platform::toQString(calc::format00(value));
}

// Point 0 is the starting balance and point i is the balance after payment i, so n balances give
// n+1 points; for example start 1000 and balances {600, 200} give (0,1000), (1,600), (2,200).
QLineSeries* balanceLine(const QString& objectName, const QString& title, double start,
                         const std::vector<double>& balances) {
    auto* series = new QLineSeries;
    series->setObjectName(objectName);
    series->setName(title);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(balances.size()) + 1);
    points.append(QPointF(0, start));
    for (std::size_t i = 0; i < balances.size(); ++i)
        points.append(QPointF(static_cast<double>(i + 1), balances[i]));
    series->replace(points);
    return series;
}

void makeBalanceChart(QChart& chart, const AmortChartData& data) {
    chart.setTitle(QStringLiteral("Balance"));
    // An empty base balance means there are no extra payments: only one line is drawn, it is
    // simply titled Balance, and the legend stays hidden.
    const bool withExtras = !data.baseBalance.empty();
    QLineSeries* base = nullptr;
    if (withExtras) {
        base = balanceLine(kBaseBalanceName, QStringLiteral("Without extra payments"), data.startBalance,
                           data.baseBalance);
        chart.addSeries(base);
    }
    QLineSeries* actual = balanceLine(
        kBalanceName, withExtras ? QStringLiteral("With extra payments") : QStringLiteral("Balance"),
        data.startBalance, data.balance);
    chart.addSeries(actual);
    // Dashed grey for the schedule without extras and solid blue for the actual one, so the two
    // lines can be told apart.
    if (base) {
        QPen dashed = base->pen();
        dashed.setStyle(Qt::DashLine);
        dashed.setWidth(2);
        dashed.setColor(QColor(0x80, 0x80, 0x80));
        base->setPen(dashed);
    }
    QPen solid = actual->pen();
    solid.setWidth(2);
    solid.setColor(QColor(0x1f, 0x5f, 0xa8));
    actual->setPen(solid);

    // The x axis spans the longer of the two schedules, since extra payments can end the loan
    // earlier; the y axis reaches the highest balance in either, never less than the start.
    const std::size_t payments = std::max(data.balance.size(), data.baseBalance.size());
    double top = data.startBalance;
    for (const double b : data.balance)
        top = std::max(top, b);
    for (const double b : data.baseBalance)
        top = std::max(top, b);
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("Payment"));
    x->setLabelFormat(QStringLiteral("%d"));
    // Each axis reaches at least 1, so an empty schedule still gets a usable range instead of 0 to
    // 0.
    x->setRange(0, std::max<double>(1, static_cast<double>(payments)));
    auto* y = new QValueAxis;
    y->setTitleText(QStringLiteral("Balance"));
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setRange(0, std::max(top, 1.0));
    // applyNiceNumbers may widen the range so the ticks fall on round values.
    y->applyNiceNumbers();
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    // Every series shares the same two axes; the axes must already be added to the chart before a
    // series can attach to them.
    for (QAbstractSeries* s : chart.series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    chart.legend()->setVisible(withExtras);
    chart.legend()->setAlignment(Qt::AlignBottom);
}

void makeYearChart(QChart& chart, const AmortChartData& data) {
    chart.setTitle(QStringLiteral("Principal and Interest per Year"));
    auto* principal = new QBarSet(QStringLiteral("Principal"));
    auto* interest = new QBarSet(QStringLiteral("Interest"));
    principal->setColor(QColor(0x1f, 0x5f, 0xa8));
    interest->setColor(QColor(0xe0, 0x8a, 0x1e));
    QStringList years;
    double top = 0;
    // One bar per year of principal; a year without an interest entry counts interest as 0. The
    // axis top is the tallest stacked bar, principal plus interest.
    for (std::size_t i = 0; i < data.yearPrincipal.size(); ++i) {
        const double p = data.yearPrincipal[i];
        const double n = i < data.yearInterest.size() ? data.yearInterest[i] : 0;
        principal->append(p);
        interest->append(n);
        years.append(QString::number(i + 1));
        top = std::max(top, p + n);
    }
    auto* series = new QStackedBarSeries;
    series->setObjectName(kYearsName);
    series->append(principal);
    series->append(interest);
    chart.addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->setTitleText(QStringLiteral("Year of the loan"));
    x->append(years);
    auto* y = new QValueAxis;
    y->setTitleText(QStringLiteral("Paid"));
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setRange(0, std::max(top, 1.0));
    y->applyNiceNumbers();
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart.legend()->setVisible(true);
    chart.legend()->setAlignment(Qt::AlignBottom);
}

// Null when no series has that name or the series is not of type T.
template <typename T> T* seriesNamed(QChart* chart, const QString& name) {
    for (QAbstractSeries* s : chart->series())
        if (s->objectName() == name)
            return qobject_cast<T*>(s);
    return nullptr;
}

// Puts chart into view and deletes the chart it showed before.
void replaceChart(QChartView* view, std::unique_ptr<QChart> chart) {
    // The old chart is taken before setChart so it can still be reached and freed once the view
    // holds the new one.
    QChart* old = view->chart();
    view->setChart(chart.release());
    delete old;
}

} // namespace

AmortChartData amortChartData(double loanAmount, const std::vector<double>& principal,
                              const std::vector<double>& interest, const std::vector<double>& balance,
                              const std::vector<double>& baseBalance, int paymentsPerYear) {
    AmortChartData data;
    data.startBalance = loanAmount;
    data.balance = balance;
    data.baseBalance = baseBalance;
    // A paymentsPerYear below 1 is treated as 1, so each payment becomes its own year and the
    // division never sees zero.
    const auto perYear = static_cast<std::size_t>(std::max(paymentsPerYear, 1));
    // Years round up: 25 monthly payments give (25 + 11) / 12 = 3 years, the last holding only
    // payment 25.
    const std::size_t years = (principal.size() + perYear - 1) / perYear;
    data.yearPrincipal.assign(years, 0);
    data.yearInterest.assign(years, 0);
    // The length of principal alone decides which payments are counted; interest entries past it
    // are ignored and missing ones add nothing.
    for (std::size_t i = 0; i < principal.size(); ++i) {
        data.yearPrincipal[i / perYear] += principal[i];
        if (i < interest.size())
            data.yearInterest[i / perYear] += interest[i];
    }
    return data;
}

std::unique_ptr<QChart> makeAmortChart(AmortChartKind kind, const AmortChartData& data) {
    auto chart = std::make_unique<QChart>();
    // Animation is off, so every chart appears at once in its final form, including the ones
    // rendered off screen.
    chart->setAnimationOptions(QChart::NoAnimation);
    if (kind == AmortChartKind::Balance)
        makeBalanceChart(*chart, data);
    else
        makeYearChart(*chart, data);
    return chart;
}

QImage renderAmortChart(AmortChartKind kind, const AmortChartData& data, QSize size, int scale) {
    // The image has size times scale pixels while the chart is laid out at size; the render scales
    // it up, so a scale of 2 gives a sharper image of the same layout.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QGraphicsScene scene;
    QChart* chart = makeAmortChart(kind, data).release();
    scene.addItem(chart); // the scene owns it now
    const QRectF area(QPointF(0, 0), QSizeF(size));
    chart->setGeometry(area);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The source is the chart's own area, the target the whole scaled image.
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size * scale)), area);
    painter.end();
    return image;
}

std::string amortChartFile(AmortChartKind kind, const AmortChartData& data, ChartFileFormat format,
                           QSize size) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // PNG goes through renderAmortChart with its default scale; SVG paints the scene straight into
    // a generator that writes to the same buffer.
    if (format == ChartFileFormat::Png) {
        renderAmortChart(kind, data, size).save(&buffer, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // The view box equals the size, so one SVG unit is one chart pixel.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(kind == AmortChartKind::Balance ? QStringLiteral("Balance")
                                                     : QStringLiteral("Principal and Interest per Year"));
        QGraphicsScene scene;
        QChart* chart = makeAmortChart(kind, data).release();
        scene.addItem(chart);
        chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
        QPainter painter(&svg);
        // A white background, as the PNG path gets from its filled image.
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
        // Ending the painter finishes the SVG output before the buffer's bytes are read below.
        painter.end();
    }
    const QByteArray bytes = buffer.data();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The format comes from the extension alone, in any letter case; any other name gives nothing.
std::optional<ChartFileFormat> chartFileFormatOf(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return ChartFileFormat::Png;
    if (fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return ChartFileFormat::Svg;
    return std::nullopt;
}

// A row with the chart list and the save button sits above a stack holding one view per chart
// kind. The list's index is used as the stack's page index, so their orders must match (0 balance,
// 1 year totals); shownKind relies on the same order.
AmortChartView::AmortChartView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("S&how:"), this);
    kinds_ = new QComboBox(this);
    kinds_->setObjectName(QStringLiteral("cboChart"));
    kinds_->addItems({QStringLiteral("Balance"), QStringLiteral("Principal and Interest per Year")});
    kinds_->setAccessibleName(QStringLiteral("Chart shown"));
    caption->setBuddy(kinds_);
    auto* save = new QPushButton(QStringLiteral("Sa&ve Chart..."), this);
    save->setObjectName(QStringLiteral("cmdSaveChart"));
    // Not auto-default, so Enter in a surrounding dialog does not press this button.
    save->setAutoDefault(false);
    top->addWidget(caption);
    top->addWidget(kinds_);
    top->addStretch(1);
    top->addWidget(save);
    layout->addLayout(top);

    pages_ = new QStackedWidget(this);
    balanceView_ = new QChartView(this);
    balanceView_->setObjectName(QStringLiteral("chartBalance"));
    yearView_ = new QChartView(this);
    yearView_->setObjectName(QStringLiteral("chartYears"));
    for (QChartView* view : {balanceView_, yearView_}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(360, 240);
        pages_->addWidget(view);
    }
    layout->addWidget(pages_, 1);

    connect(kinds_, &QComboBox::currentIndexChanged, pages_, &QStackedWidget::setCurrentIndex);
    // Saving is left to whatever listens to saveRequested; shownKind tells it which chart is on
    // show.
    connect(save, &QPushButton::clicked, this, &AmortChartView::saveRequested);
    // Empty data builds both charts at once, so the views and the series pointers are set from the
    // start.
    setData({});
}

AmortChartView::~AmortChartView() = default;

AmortChartKind AmortChartView::shownKind() const {
    return kinds_->currentIndex() == 1 ? AmortChartKind::YearTotals : AmortChartKind::Balance;
}

// Both charts are rebuilt from the new data, not only the one shown, so switching pages needs no
// further work.
void AmortChartView::setData(AmortChartData data) {
    data_ = std::move(data);
    showBalance();
    showYears();
}

// The series pointers are fetched anew because replaceChart deletes the old chart along with its
// series. The balance line always exists; the base line only when there are extras.
void AmortChartView::showBalance() {
    replaceChart(balanceView_, makeAmortChart(AmortChartKind::Balance, data_));
    balance_ = seriesNamed<QLineSeries>(balanceView_->chart(), kBalanceName);
    baseBalance_ = seriesNamed<QLineSeries>(balanceView_->chart(), kBaseBalanceName);
    connect(balance_, &QLineSeries::hovered, this,
            [this](const QPointF& point, bool state) { onBalanceHovered(point, state, true); });
    if (baseBalance_)
        connect(baseBalance_, &QLineSeries::hovered, this,
                [this](const QPointF& point, bool state) { onBalanceHovered(point, state, false); });
}

void AmortChartView::showYears() {
    replaceChart(yearView_, makeAmortChart(AmortChartKind::YearTotals, data_));
    years_ = seriesNamed<QStackedBarSeries>(yearView_->chart(), kYearsName);
    // index is the year's bar; hover leaving or an index out of range hides the tooltip. Years are
    // shown counting from 1.
    connect(years_, &QStackedBarSeries::hovered, this, [this](bool state, int index, QBarSet*) {
        if (!state || index < 0 || static_cast<std::size_t>(index) >= data_.yearPrincipal.size()) {
            QToolTip::hideText();
            return;
        }
        const auto i = static_cast<std::size_t>(index);
        const double interest = i < data_.yearInterest.size() ? data_.yearInterest[i] : 0;
        QToolTip::showText(QCursor::pos(),
                           QStringLiteral("Year %1\nPrincipal: %2\nInterest: %3")
                               .arg(index + 1)
                               .arg(amount(data_.yearPrincipal[i]), amount(interest)),
                           yearView_);
    });
}

// withExtras picks the vector behind the hovered line: the actual balances or the ones without
// extras.
void AmortChartView::onBalanceHovered(const QPointF& point, bool state, bool withExtras) {
    const std::vector<double>& balances = withExtras ? data_.balance : data_.baseBalance;
    if (!state) {
        QToolTip::hideText();
        return;
    }
    // The payment nearest the pointer, with its own balance rather than a point between two.
    const auto payment = static_cast<std::size_t>(
        std::clamp<double>(std::round(point.x()), 0, static_cast<double>(balances.size())));
    const double balance = payment == 0 ? data_.startBalance : balances[payment - 1];
    QString text = QStringLiteral("Payment %1\nBalance: %2").arg(payment).arg(amount(balance));
    // The note saying which line is meant appears only when two lines are drawn.
    if (!data_.baseBalance.empty())
        text += withExtras ? QStringLiteral("\n(with extra payments)")
                           : QStringLiteral("\n(without extra payments)");
    QToolTip::showText(QCursor::pos(), text, balanceView_);
}

} // namespace rova::app
