#include "ShortestNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dorvane_host {

namespace {

// A finite double's decimal digits as a whole number and the power of ten of
// the first digit: 1.25e-3 is {125, 3, -3}.
struct Decimal {
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};

// printf's d.ddde+XX: the `count`-digit decimal nearest to the exact binary
// value, correctly rounded by every C library this is built with.
struct PrintedDigits {
    char chars[32];
};

PrintedDigits NearestText(double magnitude, int count) {
    PrintedDigits text;
    std::snprintf(text.chars, sizeof(text.chars), "%.*e", count - 1, magnitude);
    return text;
}

bool ReadsBackAs(const char* text, double magnitude) {
    return std::strtod(text, nullptr) == magnitude;
}

Decimal Parsed(const PrintedDigits& text, int count) {
    Decimal decimal;
    decimal.count = count;
    const char* c = text.chars;
    for (; *c != 'e'; ++c) {
        if (*c != '.') decimal.digits = decimal.digits * 10 + static_cast<std::uint64_t>(*c - '0');
    }
    decimal.exponent = std::atoi(c + 1);
    return decimal;
}

// One unit more in the last digit, carried into a new first digit as needed.
Decimal Above(Decimal decimal) {
    ++decimal.digits;
    std::uint64_t limit = 1;
    for (int i = 0; i < decimal.count; ++i) limit *= 10;
    if (decimal.digits == limit) {
        decimal.digits /= 10;
        ++decimal.exponent;
    }
    return decimal;
}

// d.ddde+XX, with at least two digits of exponent, as printf writes it.
std::string Scientific(const Decimal& decimal) {
    const std::string digits = std::to_string(decimal.digits);
    std::string text(1, digits[0]);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof(exponent), "e%c%02d", decimal.exponent < 0 ? '-' : '+', std::abs(decimal.exponent));
    return text + exponent;
}

// The fewest digits that read back as `magnitude`, and of those the nearest.
Decimal ShortestDigits(double magnitude) {
    int binary_exponent = 0;
    if (std::frexp(magnitude, &binary_exponent) == 0.5) {
        // Below a power of two the doubles are twice as dense as above it,
        // so the nearest decimal may miss where the one above it hits.
        for (int count = 1;; ++count) {
            const Decimal nearest = Parsed(NearestText(magnitude, count), count);
            if (count == 17 || ReadsBackAs(Scientific(nearest).c_str(), magnitude)) return nearest;
            const Decimal above = Above(nearest);
            if (ReadsBackAs(Scientific(above).c_str(), magnitude)) return above;
        }
    }
    // Elsewhere the nearest decimal reads back whenever any of its length
    // does, and more digits only help. Most values a camera gives need 17
    // or 16 digits, so 16 is tried first: a miss means 17, which always
    // suffice, and shorter lengths are searched only after a hit.
    const auto reads_back = [&](int count) {
        return ReadsBackAs(NearestText(magnitude, count).chars, magnitude);
    };
    if (!reads_back(16)) return Parsed(NearestText(magnitude, 17), 17);
    int low = 1;
    int high = 16;
    if (!reads_back(15)) {
        low = 16;
    } else {
        high = 15;
    }
    while (low < high) {
        const int middle = (low + high) / 2;
        if (reads_back(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return Parsed(NearestText(magnitude, low), low);
}

// The same digits without an exponent: 0.00125, 12.5, 125.
std::string FixedNotation(const Decimal& decimal) {
    const std::string digits = std::to_string(decimal.digits);
    if (decimal.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(decimal.exponent) + 1;
    if (whole < digits.size()) return digits.substr(0, whole) + "." + digits.substr(whole);
    return digits + std::string(whole - digits.size(), '0');
}

}  // namespace

std::string PortableShortest(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0) return sign + "0";
    const Decimal decimal = ShortestDigits(std::fabs(value));
    const std::string scientific = Scientific(decimal);
    std::string fixed;
    if (decimal.exponent >= decimal.count - 1) {
        // A whole number: of the forms as short, the one nearest the value,
        // which is the value itself, all of its digits exact.
        char text[320];
        std::snprintf(text, sizeof(text), "%.0f", std::fabs(value));
        fixed = text;
    } else {
        fixed = FixedNotation(decimal);
    }
    // The shorter of the two forms, and without an exponent when they tie.
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}


std::string Shortest(double value) {
#if defined(__cpp_lib_to_chars)
    // The standard library's own conversion where it declares one: it does
    // not lean on the C library, whose printf and strtod are not correctly
    // rounded everywhere (Windows's at the ends of the range).
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[32];  // the longest shortest form of a double is 24 characters
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
#else
    return PortableShortest(value);
#endif
}

std::string ReadableNumber(double value, int width, int decimals) {
    if (!std::isfinite(value)) return Shortest(value);
    char buffer[64];
    const double magnitude = std::fabs(value);
    const int whole_digits = magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    // Fewer decimals before scientific notation: room for a sign, the whole
    // digits and the point.
    const int places = std::min(decimals, width - 2 - whole_digits);
    const bool shows = magnitude == 0.0 || magnitude >= std::pow(10.0, -decimals);
    if (places >= 0 && shows) {
        std::snprintf(buffer, sizeof(buffer), "%.*f", places, value);
        // A value that rounds to zero at every shown place loses its sign:
        // the matrix's zeros come signed from the host's arithmetic, and
        // "-0.0000" would read as a value below zero.
        if (buffer[0] == '-' && std::strspn(buffer + 1, "0.") == std::strlen(buffer + 1)) return buffer + 1;
    } else {
        // A sign, a digit, the point and "e+308" leave width - 8 decimals.
        std::snprintf(buffer, sizeof(buffer), "%.*e", std::max(1, width - 8), value);
    }
    return buffer;
}

}  // namespace dorvane_host
