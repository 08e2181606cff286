#include "format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rova::calc {

double fieldValue(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when it has digits of its own.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < n && text[j] >= '0' && text[j] <= '9') {
            while (j < n && text[j] >= '0' && text[j] <= '9')
                ++j;
            i = j;
        }
    }
    const std::string number(text.substr(start, i - start));
    const double v = std::strtod(number.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

std::string formatNumber(double value, int minDecimals, int maxDecimals) {
    if (!std::isfinite(value))
        return {};
    // 15 significant digits, exactly as a decimal text: d.dddddddddddddde[+-]x
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string mant;
    mant.reserve(15);
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            mant.push_back(*p);
    const int exp10 = std::atoi(p + 1);

    // The digits before the point and after it, at full length (15 digits in all, padded with zeros).
    std::string intPart, fracPart;
    if (exp10 >= 0) {
        if (exp10 + 1 >= static_cast<int>(mant.size())) {
            intPart = mant + std::string(static_cast<std::size_t>(exp10 + 1) - mant.size(), '0');
        } else {
            intPart = mant.substr(0, static_cast<std::size_t>(exp10 + 1));
            fracPart = mant.substr(static_cast<std::size_t>(exp10 + 1));
        }
    } else {
        intPart = "0";
        fracPart = std::string(static_cast<std::size_t>(-exp10 - 1), '0') + mant;
    }

    // Round to maxDecimals, halves away from zero.
    bool carry = false;
    if (static_cast<int>(fracPart.size()) > maxDecimals) {
        carry = fracPart[static_cast<std::size_t>(maxDecimals)] >= '5';
        fracPart.resize(static_cast<std::size_t>(maxDecimals));
    }
    if (carry) {
        int k = static_cast<int>(fracPart.size()) - 1;
        for (; k >= 0 && carry; --k) {
            if (fracPart[static_cast<std::size_t>(k)] == '9') {
                fracPart[static_cast<std::size_t>(k)] = '0';
            } else {
                ++fracPart[static_cast<std::size_t>(k)];
                carry = false;
            }
        }
        for (k = static_cast<int>(intPart.size()) - 1; k >= 0 && carry; --k) {
            if (intPart[static_cast<std::size_t>(k)] == '9') {
                intPart[static_cast<std::size_t>(k)] = '0';
            } else {
                ++intPart[static_cast<std::size_t>(k)];
                carry = false;
            }
        }
        if (carry)
            intPart.insert(intPart.begin(), '1');
    }
    while (static_cast<int>(fracPart.size()) > minDecimals && fracPart.back() == '0')
        fracPart.pop_back();
    while (static_cast<int>(fracPart.size()) < minDecimals)
        fracPart.push_back('0');

    const bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                      fracPart.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (value < 0 && !zero)
        out.push_back('-');
    out += intPart;
    if (!fracPart.empty()) {
        out.push_back('.');
        out += fracPart;
    }
    return out;
}

namespace {

// 10^k, exact in a double for k = 0 to 22.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kPow10Int[] = {1ULL,
                                       10ULL,
                                       100ULL,
                                       1000ULL,
                                       10000ULL,
                                       100000ULL,
                                       1000000ULL,
                                       10000000ULL,
                                       100000000ULL,
                                       1000000000ULL,
                                       10000000000ULL,
                                       100000000000ULL,
                                       1000000000000ULL,
                                       10000000000000ULL,
                                       100000000000000ULL,
                                       1000000000000000ULL,
                                       10000000000000000ULL,
                                       100000000000000000ULL};

// a (positive) rounded to 15 significant digits, halves to even, as n * 10^-decimals; false when a is
// outside the range handled here. The product a * 10^decimals is taken exactly as a double plus its
// fused-multiply-add error, so the rounding decision is the exact one.
bool roundTo15Digits(double a, std::uint64_t& n, int& decimals) {
    int e = 12; // the decimal exponent of a, first estimated, then corrected from the digit count
    while (e > -3 && a < (e >= 0 ? kPow10[e] : 1 / kPow10[-e]))
        --e;
    for (int attempt = 0; attempt < 2; ++attempt) {
        decimals = 14 - e;
        if (decimals < 0 || decimals > 17)
            return false;
        const double scale = kPow10[decimals];
        const double p = a * scale;
        const double err = std::fma(a, scale, -p);
        const double r = std::nearbyint(p);
        const double f = p - r;
        double q = r;
        if (err > 0.5 - f || (err == 0.5 - f && std::fmod(r, 2) != 0))
            q = r + 1;
        else if (err < -0.5 - f || (err == -0.5 - f && std::fmod(r, 2) != 0))
            q = r - 1;
        n = static_cast<std::uint64_t>(q);
        if (n > kPow10Int[15])
            ++e; // a reaches the next power of ten
        else if (n < kPow10Int[14])
            --e; // a is below the estimated power of ten
        else
            return true;
    }
    return false;
}

} // namespace

void appendFormat00(std::string& out, double value) {
    if (!std::isfinite(value))
        return;
    const double a = std::fabs(value);
    if (a < 1e-3) { // rounds to 0.00, shown without a sign
        out += "0.00";
        return;
    }
    std::uint64_t n = 0;
    int decimals = 0;
    if (a < 1e13 && roundTo15Digits(a, n, decimals) && decimals >= 2) {
        // Hundredths, the rest decides with halves away from zero.
        std::uint64_t cents = n / kPow10Int[decimals - 2];
        if (decimals > 2 && n % kPow10Int[decimals - 2] >= 5 * kPow10Int[decimals - 3])
            ++cents;
        if (value < 0 && cents != 0)
            out.push_back('-');
        {
            char buf[24];
            const auto res = std::to_chars(buf, buf + sizeof buf, cents / 100);
            out.append(buf, res.ptr);
        }
        out.push_back('.');
        out.push_back(static_cast<char>('0' + cents % 100 / 10));
        out.push_back(static_cast<char>('0' + cents % 10));
        return;
    }
    // 15 significant digits, correctly rounded, as "d.dddddddddddddde[+-]x".
    char sci[32];
    const auto res =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14);
    char mant[15];
    int m = 0;
    const char* p = sci;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.' && m < 15)
            mant[m++] = *p;
    int exp10 = 0;
    if (p + 1 < res.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exp10);

    // The digits from the highest integer place down to the hundredths, then the thousandths digit
    // that decides the rounding (halves away from zero). Mantissa digit q has the place value
    // 10^(exp10 - q); places the mantissa does not reach are zeros.
    const int intDigits = exp10 >= 0 ? exp10 + 1 : 1;
    const auto digitAt = [&](int q) { return q >= 0 && q < m ? mant[q] : '0'; };
    char digits[330];
    const int nd = intDigits + 2;
    for (int k = 0; k < nd; ++k)
        digits[k] = digitAt(exp10 - intDigits + 1 + k);
    const char decider = digitAt(exp10 + 3);
    bool carry = decider >= '5';
    for (int k = nd - 1; k >= 0 && carry; --k) {
        if (digits[k] == '9') {
            digits[k] = '0';
        } else {
            ++digits[k];
            carry = false;
        }
    }
    bool zero = !carry;
    for (int k = 0; k < nd && zero; ++k)
        zero = digits[k] == '0';
    if (value < 0 && !zero)
        out.push_back('-');
    if (carry)
        out.push_back('1');
    out.append(digits, static_cast<std::size_t>(intDigits));
    out.push_back('.');
    out.append(digits + intDigits, 2);
}

std::string formatMoney(double value) {
    if (value == 0 || !std::isfinite(value))
        return {};
    return format00(value);
}

} // namespace rova::calc
