// The amortization window's "Chart" tab: the balance over time (with the extra payments and without
// them) as two lines, and the principal against the interest of each year of the loan as stacked bars;
// a list picks the chart shown. Hovering a line or a bar tells its figures. Either chart can be drawn
// at any size into an image or an SVG file, apart from the window.
#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QLineSeries;
class QPushButton;
class QStackedBarSeries;
class QStackedWidget;

namespace rova::app {

// What the charts show, as plain figures of the schedule.
struct AmortChartData {
    std::vector<double> balance;     // the balance after each payment, with the extras
    std::vector<double> baseBalance; // the same without the extras; empty when there are none
    double startBalance = 0;         // the loan amount: the balance at payment 0
    // Per year of the loan (its first paymentsPerYear payments are year 1): principal and interest paid.
    std::vector<double> yearPrincipal, yearInterest;
};

// The figures of a schedule, each payment's principal (extras included), interest and end balance,
// gathered into the charts' data; payments per year groups them into years.
AmortChartData amortChartData(double loanAmount, const std::vector<double>& principal,
                              const std::vector<double>& interest, const std::vector<double>& balance,
                              const std::vector<double>& baseBalance, int paymentsPerYear);

enum class AmortChartKind { Balance = 0, YearTotals = 1 };
enum class ChartFileFormat { Png, Svg };

// A chart of data made afresh, for drawing apart from the window.
std::unique_ptr<QChart> makeAmortChart(AmortChartKind kind, const AmortChartData& data);
// The chart laid out at size and drawn on an image scale times as large (white background): a larger
// scale gives print its resolution with the text and lines in proportion.
QImage renderAmortChart(AmortChartKind kind, const AmortChartData& data, QSize size, int scale = 1);
// The bytes of a chart file: a PNG image, or an SVG drawing of that size.
std::string amortChartFile(AmortChartKind kind, const AmortChartData& data, ChartFileFormat format,
                           QSize size);
// The format a file name asks for by its extension (either case); none for any other name.
std::optional<ChartFileFormat> chartFileFormatOf(const QString& fileName);

// The size a saved chart is drawn at.
inline constexpr QSize kSavedChartSize{1200, 700};

class AmortChartView : public QWidget {
    Q_OBJECT
public:
    explicit AmortChartView(QWidget* parent = nullptr);
    ~AmortChartView() override;

    void setData(AmortChartData data);
    const AmortChartData& data() const { return data_; }
    AmortChartKind shownKind() const;

    QLineSeries* balanceSeries() const { return balance_; }
    QLineSeries* baseBalanceSeries() const { return baseBalance_; }
    QStackedBarSeries* yearSeries() const { return years_; }

signals:
    // "Save Chart..." was clicked.
    void saveRequested();

private:
    void showBalance();
    void showYears();
    void onBalanceHovered(const QPointF& point, bool state, bool withExtras);

    AmortChartData data_;
    QComboBox* kinds_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QChartView* balanceView_ = nullptr;
    QChartView* yearView_ = nullptr;
    QLineSeries* balance_ = nullptr;
    QLineSeries* baseBalance_ = nullptr;
    QStackedBarSeries* years_ = nullptr;
};

} // namespace rova::app
