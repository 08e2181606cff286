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
    double Price = 0;    // sales price
    double Down = 0;     // amount down in currency
    double Prin = 0;     // loan amount = Price - Down
    double APR = 0;      // yearly rate as a fraction, US convention
    double LenYears = 0; // length in years; 0 is an interest-only loan
    double Pratio = 0;   // payments per year
    double Lratio = 0;   // length units per year
    double PerRate = 0;  // rate per payment period = APR / Pratio
    double NPmts = 0;    // number of payments = Pratio * LenYears (not rounded)
    double Balloon = 0;  // balloon due with the last payment
    double Tax = 0;      // yearly tax in currency
    double Ins = 0;      // yearly insurance in currency
    double PMI = 0;      // yearly private mortgage insurance in currency
    double Pmt = 0;      // principal-and-interest payment per period
};

// The texts of the main window's loan fields and the item texts of its unit lists, as shown. The
// defaults are those of a new record.
struct LoanFields {
    std::string txtPrice, txtDown, txtPrin, txtAPR, txtLength, txtPmt, txtBalloon;
    std::string cboDown = "$";       // "$" or "%"
    std::string cboAPR = "US";       // "US" or "CAN"
    std::string cboLength = "years"; // "months", "weeks" or "years"
    std::string cboPmt = "monthly";  // payment frequency item text
    // Additional inputs kept by the main window.
    std::string txtTax, txtTaxType, txtIns, txtInsType, txtPMI, txtPMIType;
    std::string txtPoints, txtClosing, txtClosingType;
    std::optional<std::chrono::year_month_day> dtDate0; // start date; may hold no date
    bool chkIntOnly = false;
};

} // namespace rova::calc
