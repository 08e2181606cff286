#include "calc/loan_comparison.h"
#include "calc/loan_engine.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

using namespace rova::calc;

// The break-even found by walking a common time line in years: at each payment of `a`, every payment
// of `b` due by then is added; the balloon goes with a loan's last payment.
std::optional<int> bruteForceBreakEven(const CostSchedule& a, const CostSchedule& b) {
    const auto costAt = [](const CostSchedule& s, double years) {
        double cost = static_cast<double>(s.upFront);
        for (int j = 1; j <= s.payments; ++j) {
            if (static_cast<double>(j) / s.paymentsPerYear > years + 1e-9)
                break;
            cost += static_cast<double>(s.payment);
            if (j > s.pmiPayments)
                cost -= static_cast<double>(s.pmi);
            if (j == s.payments)
                cost += static_cast<double>(s.balloon);
        }
        return cost;
    };
    for (int k = 1; k <= a.payments; ++k) {
        const double t = static_cast<double>(k) / a.paymentsPerYear;
        if (costAt(a, t) < costAt(b, t))
            return k;
    }
    return std::nullopt;
}

struct PairCase {
    const char* what;
    CostSchedule higher, other;
    std::optional<int> expected; // worked out by hand
};

class BreakEvenPairs : public testing::TestWithParam<PairCase> {};

TEST_P(BreakEvenPairs, AgreesWithAWalkAlongTheTimeLine) {
    const PairCase& c = GetParam();
    EXPECT_EQ(breakEvenPayment(c.higher, c.other), c.expected) << c.what;
    EXPECT_EQ(breakEvenPayment(c.higher, c.other), bruteForceBreakEven(c.higher, c.other)) << c.what;
}

// Amounts in cents.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakEvenPairs,
    testing::Values(
        // 3000 more up front, 100 less a payment: equal after 30, below after 31.
        PairCase{"monthly both", {500000, 100000, 0, 360, 12}, {200000, 110000, 0, 360, 12}, 31},
        PairCase{"never: the dearer payment too",
                 {500000, 110000, 0, 360, 12},
                 {200000, 100000, 0, 360, 12},
                 std::nullopt},
        // Weekly 250 (13,000 a year) against monthly 1100 (13,200 a year), 2000 dearer up front: about ten
        // years, later by the weeks between B's payments.
        PairCase{"weekly against monthly", {300000, 25000, 0, 1560, 52}, {100000, 110000, 0, 360, 12}, 533},
        // B's balloon of 50000 falls with its 12th payment; A pays 1000 a month for 24 months.
        PairCase{"the other's balloon", {1000000, 100000, 0, 24, 12}, {0, 100000, 5000000, 12, 12}, 12},
        // A's own balloon with its last payment keeps it above: B has stopped paying by then.
        PairCase{"own balloon at the end", {100000, 10000, 9000000, 12, 12}, {0, 50000, 0, 6, 12}, 3},
        // B ends after 12 payments; A, 100 a payment cheaper but 5000 dearer up front, never catches up.
        PairCase{
            "the other ends first", {600000, 100000, 0, 360, 12}, {100000, 110000, 0, 12, 12}, std::nullopt},
        PairCase{"no payments", {600000, 0, 0, 0, 12}, {100000, 110000, 0, 12, 12}, std::nullopt},
        // Bi-weekly against yearly: at A's 26th payment B has paid once and A is still 400 above; below
        // only once B's second payment falls, with A's 52nd.
        PairCase{"bi-weekly against yearly", {200000, 40000, 0, 260, 26}, {0, 1200000, 0, 10, 1}, 52},
        // B pays 150 of PMI with its first 24 payments only: 1,150 a month, then 1,000. A, 1,100 a month
        // and 2,000 dearer up front, is still 800 above when B's PMI ends and 100 a month dearer after
        // (with PMI paid throughout it would be below after 41).
        PairCase{"the other's PMI ends",
                 {300000, 110000, 0, 360, 12},
                 {100000, 115000, 0, 360, 12, 15000, 24},
                 std::nullopt},
        // The other way round: A is 5,600 above when its PMI ends, then 100 a month cheaper.
        PairCase{
            "its own PMI ends", {300000, 115000, 0, 360, 12, 15000, 24}, {100000, 110000, 0, 360, 12}, 57}),
    [](const testing::TestParamInfo<PairCase>& info) { return "case" + std::to_string(info.index); });

// A loan of 160,000 (200,000 with 20 % down) at 6 % for 30 years: 959.28 a month, with 200 tax and
// 100 insurance 1,259.28.
ComparedLoan house(std::string name) {
    ComparedLoan loan;
    loan.name = std::move(name);
    LoanFields& f = loan.fields;
    f.price = "200000";
    f.down = "20";
    f.downType = "%";
    f.rate = "6";
    f.length = "30";
    f.payment = "1259.28";
    f.tax = "2400";
    f.insurance = "1200";
    f.points = "1";
    f.closing = "3000";
    return loan;
}

TEST(LoanComparison, AShorterLoanBreaksEvenOnceItIsPaidOff) {
    // A: 5,000 up front and 12 payments of 1,200, 19,400 in all; B: 1,000 a month for 30 years. A is dearer
    // throughout its own year and cheaper from B's 20th payment on (20,000 against 19,400).
    const CostSchedule a{500000, 120000, 0, 12, 12};
    const CostSchedule b{0, 100000, 0, 360, 12};
    EXPECT_EQ(breakEvenPayment(a, b), std::nullopt);
    EXPECT_EQ(breakEvenAfterPaidOff(a, b), 20);
    // B paid bi-weekly (about 461.54, 12,000 a year): by A's last payment B has made 26; 42 pass 19,400.
    EXPECT_EQ(breakEvenAfterPaidOff(a, {0, 46154, 0, 780, 26}), 43);
    // A's balloon counts in its whole cost; B ending first, or A without an end, never catch up.
    EXPECT_EQ(breakEvenAfterPaidOff({500000, 120000, 1000000, 12, 12}, b), 30);
    EXPECT_EQ(breakEvenAfterPaidOff(a, {0, 100000, 0, 19, 12}), std::nullopt);
    EXPECT_EQ(breakEvenAfterPaidOff({500000, 120000, 0, 0, 12}, b), std::nullopt);

    // A 15-year loan 1,000 dearer up front and 348.05 a month dearer than a 30-year one: the line says when.
    ComparedLoan fifteen = house("Fifteen");
    fifteen.fields.length = "15";
    fifteen.fields.rate = "5.5";
    fifteen.fields.payment = "1607.33"; // 1307.33 principal and interest
    fifteen.fields.closing = "4000";
    const LoanComparison d = compareLoans(std::vector{house("Thirty"), fifteen}, EscrowMonths{});
    ASSERT_TRUE(d.breakEven);
    EXPECT_EQ(d.columns[d.breakEven->higher].name, "Fifteen");
    EXPECT_EQ(d.breakEven->payment, std::nullopt);
    // Fifteen: 45,600 up front + 180 x 1,607.33 = 334,919.40; Thirty: 44,600 + m x 1,259.28 exceeds it
    // from m = 231.
    EXPECT_EQ(d.breakEven->otherPayment, 231);
    EXPECT_EQ(breakEvenText(d), "Break-even: after payment 231 of Thirty, Fifteen (higher up-front cost), "
                                "paid off by then, has cost less than Thirty.");
}

TEST(LoanComparison, ColumnShowsTheAmortizationWindowsFigures) {
    const ComparisonColumn column = compareColumn(house("Smith"), EscrowMonths{2, 12, 0});
    ASSERT_TRUE(column.ok()) << column.refusal;
    using R = ComparisonRow;
    EXPECT_EQ(column.figure(R::LoanAmount), "160000.00");
    EXPECT_EQ(column.figure(R::Rate), "6");
    EXPECT_EQ(column.figure(R::Length), "30.00 years");
    EXPECT_EQ(column.figure(R::Payments), "360 monthly");
    EXPECT_EQ(column.figure(R::PrincipalInterest), "959.28");
    EXPECT_EQ(column.figure(R::Piti), "1259.28");
    EXPECT_EQ(column.figure(R::TotalPayments), "453340.80");
    EXPECT_EQ(column.figure(R::TotalInterest), "185340.80");
    // 40,000 down, 1,600 points and 3,000 closing costs, 400 tax and 1,200 insurance in escrow.
    EXPECT_EQ(column.figure(R::ClosingEstimate), "46200.00");
    // 360 payments of 959.28 against 155,400 financed (4,600 of fees), by bisection: 6.2743 %.
    EXPECT_EQ(column.figure(R::AprWithFees), "6.274");
    EXPECT_EQ(column.figure(R::PmiEnds), "-"); // no PMI
    EXPECT_EQ(column.costs.upFront, 4620000);
    // Nothing due at closing shows 0.00 (the amortization window leaves it empty).
    ComparedLoan nothingDown = house("Nothing down");
    nothingDown.fields.down = "";
    nothingDown.fields.points = "";
    nothingDown.fields.closing = "";
    EXPECT_EQ(compareColumn(nothingDown, EscrowMonths{}).figure(R::ClosingEstimate), "0.00");
    EXPECT_EQ(column.costs.payment, 125928);
    EXPECT_EQ(column.costs.payments, 360);
}

TEST(LoanComparison, PmiEndsAtTheAutomaticTerminationOrMidTerm) {
    // 190,000 on a price of 200,000 with PMI of 0.5 % of the loan a year: the balance first falls to
    // 156,000 (78 % of the price) with payment 129 (156,201.64 after 128, 155,843.50 after 129).
    ComparedLoan loan = house("PMI");
    loan.fields.down = "5";
    loan.fields.tax = "";
    loan.fields.insurance = "";
    loan.fields.pmi = "0.5";
    loan.fields.pmiType = "%";
    loan.fields.payment = "1218.31"; // 1139.15 and 79.17 of PMI
    const ComparisonColumn column = compareColumn(loan, EscrowMonths{});
    EXPECT_EQ(column.figure(ComparisonRow::PmiEnds), "payment 129");
    // The cost over time: the PMI with the first 129 payments, 1,139.14 a payment from then on.
    EXPECT_EQ(column.costs.pmi, 7917);
    EXPECT_EQ(column.costs.pmiPayments, 129);
    EXPECT_EQ(column.costs.costAfter(130) - column.costs.costAfter(129), 121831 - 7917);
    // At 12 % the balance reaches 78 % only with payment 200: final termination at mid-term comes first.
    loan.fields.rate = "12";
    loan.fields.payment = "2033.53";
    EXPECT_EQ(compareColumn(loan, EscrowMonths{}).figure(ComparisonRow::PmiEnds), "payment 181");
    EXPECT_EQ(compareColumn(loan, EscrowMonths{}).costs.pmiPayments, 180);
    // A loan at 78 % of the price or below carries none.
    loan.fields.down = "25";
    EXPECT_EQ(compareColumn(loan, EscrowMonths{}).figure(ComparisonRow::PmiEnds), "-");
    // An interest-only loan has no APR with fees and no totals (not 0.00), and no break-even against a
    // loan that ends: it is paid for as long as it runs.
    loan.fields.length = "0";
    const ComparisonColumn interestOnly = compareColumn(loan, EscrowMonths{});
    for (const ComparisonRow row :
         {ComparisonRow::AprWithFees, ComparisonRow::TotalPayments, ComparisonRow::TotalInterest})
        EXPECT_EQ(interestOnly.figure(row), "-");
    EXPECT_FALSE(compareLoans(std::vector{house("Smith"), loan}, EscrowMonths{}).breakEven);
}

TEST(LoanComparison, TwoScenariosGetABreakEvenWhateverTheirOrder) {
    // No points and no closing costs but a higher rate: 4,600 less up front, 78.48 more a month.
    ComparedLoan cheapUpFront = house("Jones");
    cheapUpFront.fields.points = "";
    cheapUpFront.fields.closing = "";
    cheapUpFront.fields.rate = "6.75";
    cheapUpFront.fields.payment = "1337.76"; // 1037.76 principal and interest
    const ComparedLoan points = house("Smith");
    for (const bool swapped : {false, true}) {
        const std::vector<ComparedLoan> loans =
            swapped ? std::vector{cheapUpFront, points} : std::vector{points, cheapUpFront};
        const LoanComparison c = compareLoans(loans, EscrowMonths{});
        ASSERT_TRUE(c.breakEven);
        EXPECT_EQ(c.columns[c.breakEven->higher].name, "Smith");
        EXPECT_FALSE(c.breakEven->equalUpFront);
        // 4,600 more up front, 78.48 less a payment: 4600 / 78.48 = 58.6.
        EXPECT_EQ(c.breakEven->payment, 59);
        EXPECT_EQ(breakEvenText(c),
                  "Break-even: after payment 59, Smith (higher up-front cost) has cost less "
                  "than Jones.");
    }

    // Equal up-front costs: the first one is measured against the second.
    const LoanComparison same = compareLoans(std::vector{house("A"), house("B")}, EscrowMonths{});
    ASSERT_TRUE(same.breakEven);
    EXPECT_TRUE(same.breakEven->equalUpFront);
    EXPECT_EQ(same.breakEven->higher, 0u);
    EXPECT_EQ(same.breakEven->payment, std::nullopt);
    EXPECT_EQ(breakEvenText(same),
              "Break-even: never; at no time has A (same up-front cost) cost less than B.");
}

TEST(LoanComparison, AScenarioThatDoesNotReadShowsItsMessages) {
    ComparedLoan bad = house("No price");
    bad.fields.price = "0";
    bad.fields.rate = "120";
    const std::vector<ComparedLoan> loans{house("Smith"), bad, house("Jones")};
    const LoanComparison c = compareLoans(loans, EscrowMonths{});
    ASSERT_EQ(c.columns.size(), 3u);
    EXPECT_TRUE(c.columns[0].ok());
    EXPECT_EQ(c.columns[1].refusal,
              std::string(messages::kPriceNotPositive) + " " + messages::kRateOutOfRange);
    for (const std::string& figure : c.columns[1].figures)
        EXPECT_EQ(figure, "");
    EXPECT_FALSE(c.breakEven);

    // Two scenarios, one unreadable: no break-even either.
    EXPECT_FALSE(compareLoans(std::vector{house("Smith"), bad}, EscrowMonths{}).breakEven);
}

TEST(LoanComparison, TextAlignsEveryColumnOnTheRight) {
    ComparedLoan weekly = house("Weekly Plan");
    weekly.fields.paymentFrequency = "weekly";
    weekly.fields.payment = "290.45";
    ComparedLoan bad = house("X");
    bad.fields.price = "";
    const std::vector<ComparedLoan> loans{house("Smith"), weekly, bad, house("Jones")};
    const std::string text = comparisonText(compareLoans(loans, EscrowMonths{}));

    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 1 + kComparisonRows) << text; // no break-even line for four
    EXPECT_TRUE(lines[0].starts_with("                   ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Loan Amount:")) << lines[1];
    EXPECT_NE(lines[1].find(messages::kPriceNotPositive), std::string::npos) << lines[1];
    EXPECT_NE(lines[4].find("1560 weekly"), std::string::npos) << lines[4];
    // Smith's and Jones's figures end where their names end; the heading and the figure lines agree.
    const std::size_t nameEnd = lines[0].size();
    EXPECT_TRUE(lines[0].ends_with("Jones"));
    for (std::size_t r = 1; r < lines.size(); ++r) {
        EXPECT_EQ(lines[r].size(), nameEnd) << lines[r];
        EXPECT_EQ(lines[r].substr(0, 17),
                  std::string(kComparisonLabels[r - 1]).append(17, ' ').substr(0, 17));
    }
    const std::size_t smithEnd = lines[0].find("Smith") + 5;
    EXPECT_EQ(lines[6].substr(smithEnd - 7, 7), "1259.28") << lines[6];
}

} // namespace
