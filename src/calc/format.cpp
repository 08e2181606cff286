#include "format.h"

#include <cmath>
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

std::string FormatMoney(double value) {
    if (value == 0 || !std::isfinite(value))
        return {};
    return format00(value);
}

} // namespace rova::calc
