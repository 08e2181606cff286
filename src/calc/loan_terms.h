// The working set of loan values in base units, and the window's loan fields as plain texts and list
// selections. The readers fill the first from the second; the window, the command line and the tests
// all share these two values.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace rova::calc {

// Every member is refreshed by a reader or a solve; nothing clears them between calculations.
struct LoanTerms {
    double price = 0;              // sales price
    double down = 0;               // amount down in currency
    double loanAmount = 0;         // price - down
    double apr = 0;                // yearly rate as a fraction, US convention
    double years = 0;              // length in years; 0 is an interest-only loan
    double paymentsPerYear = 0;    // from the payment frequency
    double lengthUnitsPerYear = 0; // from the length unit
    double periodRate = 0;         // rate per payment period = apr / paymentsPerYear
    double paymentCount = 0;       // paymentsPerYear * years (not rounded)
    double balloon = 0;            // balloon due with the last payment
    double tax = 0;                // yearly tax in currency
    double insurance = 0;          // yearly insurance in currency
    double pmi = 0;                // yearly private mortgage insurance in currency
    double payment = 0;            // principal-and-interest payment per period
};

// The texts of the main window's loan fields and the item texts of its unit lists, as shown. The
// defaults are those of a new record.
struct LoanFields {
    std::string price, down, loanAmount, rate, length, payment, balloon;
    std::string downType = "$";               // "$" or "%"
    std::string rateConvention = "US";        // "US" or "CAN"
    std::string lengthUnit = "years";         // "months", "weeks" or "years"
    std::string paymentFrequency = "monthly"; // payment frequency item text
    // Additional inputs kept by the main window.
    std::string tax, taxType, insurance, insuranceType, pmi, pmiType;
    std::string points, closing, closingType;
    std::optional<std::chrono::year_month_day> startDate; // start date; may hold no date
    bool interestOnly = false;
};

} // namespace rova::calc
