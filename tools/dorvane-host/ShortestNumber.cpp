#include "ShortestNumber.h"

#include <algorithm>
#include <array>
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

// A whole number below 2^1280, as the exact arithmetic below needs it (a
// double's value, scaled by the powers of ten and two that make it whole, is
// below 2^1140): 32-bit limbs, least significant first, held in place, since
// every number an export writes passes through here.
class Natural {
public:
    explicit Natural(std::uint64_t value = 0) {
        for (; value != 0; value >>= 32) limbs_[size_++] = static_cast<std::uint32_t>(value);
    }

    Natural& ShiftLeft(int bits) {
        const int whole = bits / 32;
        const int part = bits % 32;
        if (whole > 0 && size_ > 0) {
            std::copy_backward(limbs_.begin(), limbs_.begin() + size_, limbs_.begin() + size_ + whole);
            std::fill(limbs_.begin(), limbs_.begin() + whole, 0u);
            size_ += static_cast<std::size_t>(whole);
        }
        if (part > 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = 0; i < size_; ++i) {
                const std::uint32_t next = limbs_[i] >> (32 - part);
                limbs_[i] = (limbs_[i] << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_[size_++] = carry;
        }
        return *this;
    }

    Natural& MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
        return *this;
    }

    Natural& MultiplyByPowerOfTen(int power) {
        for (; power >= 9; power -= 9) MultiplyBy(1000000000u);
        for (; power > 0; --power) MultiplyBy(10);
        return *this;
    }

    // The remainder; the quotient replaces this number.
    std::uint32_t DivideBy(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = size_; i-- > 0;) {
            const std::uint64_t part = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(part / divisor);
            remainder = part % divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(remainder);
    }

    Natural& Add(const Natural& other) {
        const std::size_t size = std::max(size_, other.size_);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint64_t sum = std::uint64_t{i < size_ ? limbs_[i] : 0u} +
                                      (i < other.size_ ? other.limbs_[i] : 0u) + carry;
            limbs_[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        size_ = size;
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
        return *this;
    }

    // Only a smaller or equal number is taken away.
    Natural& Subtract(const Natural& other) {
        std::uint32_t borrow = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t taken = std::uint64_t{i < other.size_ ? other.limbs_[i] : 0u} + borrow;
            borrow = limbs_[i] < taken ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(std::uint64_t{limbs_[i]} + (std::uint64_t{borrow} << 32) - taken);
        }
        Trim();
        return *this;
    }

    friend int Compare(const Natural& a, const Natural& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (std::size_t i = a.size_; i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    bool IsZero() const { return size_ == 0; }

private:
    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    }

    std::array<std::uint32_t, 40> limbs_{};
    std::size_t size_ = 0;
};

Natural Sum(Natural a, const Natural& b) { return a.Add(b); }

// A positive finite double as significand * 2^exponent, the significand a
// whole number below 2^53.
struct Binary {
    std::uint64_t significand = 0;
    int exponent = 0;
};

Binary BinaryOf(double magnitude) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof(bits));
    const int stored_exponent = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (stored_exponent == 0) return {fraction, -1074};  // below the normal range
    return {fraction | (std::uint64_t{1} << 52), stored_exponent - 1075};
}

// The fewest digits that read back as `magnitude`, and of those the nearest
// (an exact tie to the even digit), worked out in exact arithmetic so that
// no C library's rounding enters (Windows's printf and strtod are not exact
// at the ends of the range): the free-format digit generation of Steele and
// White as Burger and Dybvig give it. `magnitude` is value / scale; the
// doubles on either side lie at (value -+ below/above) / scale halfway
// out, and a decimal inside that interval reads back as `magnitude` (on
// its ends too when the significand is even, as reading rounds to even).
Decimal ShortestDigits(double magnitude) {
    const Binary binary = BinaryOf(magnitude);
    // Just above a power of two the double below is half as far away.
    const bool closer_below = binary.significand == (std::uint64_t{1} << 52) && binary.exponent > -1074;
    Natural value(binary.significand);
    Natural scale(1);
    Natural below(1);
    Natural above(1);
    value.ShiftLeft(closer_below ? 2 : 1);
    scale.ShiftLeft(closer_below ? 2 : 1);
    above.ShiftLeft(closer_below ? 1 : 0);
    if (binary.exponent >= 0) {
        value.ShiftLeft(binary.exponent);
        below.ShiftLeft(binary.exponent);
        above.ShiftLeft(binary.exponent);
    } else {
        scale.ShiftLeft(-binary.exponent);
    }
    const bool ends_read_back = binary.significand % 2 == 0;
    const auto beyond = [&](const Natural& top, const Natural& limit) {
        const int order = Compare(top, limit);
        return ends_read_back ? order >= 0 : order > 0;
    };

    // The power of ten just above the interval: estimated, then made exact.
    int power = static_cast<int>(std::ceil(std::log10(magnitude) - 1e-10));
    if (power >= 0) {
        scale.MultiplyByPowerOfTen(power);
    } else {
        value.MultiplyByPowerOfTen(-power);
        below.MultiplyByPowerOfTen(-power);
        above.MultiplyByPowerOfTen(-power);
    }
    while (beyond(Sum(value, above), scale)) {
        scale.MultiplyBy(10);
        ++power;
    }
    while (!beyond(Sum(value, above).MultiplyBy(10), scale)) {
        value.MultiplyBy(10);
        below.MultiplyBy(10);
        above.MultiplyBy(10);
        --power;
    }

    Decimal decimal;
    decimal.exponent = power - 1;
    for (;;) {
        value.MultiplyBy(10);
        below.MultiplyBy(10);
        above.MultiplyBy(10);
        std::uint32_t digit = 0;
        while (Compare(value, scale) >= 0) {
            value.Subtract(scale);
            ++digit;
        }
        const int low_order = Compare(value, below);
        const bool low_ends = ends_read_back ? low_order <= 0 : low_order < 0;
        const bool high_ends = beyond(Sum(value, above), scale);
        if (low_ends || high_ends) {
            if (low_ends && high_ends) {
                const int half = Compare(Natural(value).ShiftLeft(1), scale);
                if (half > 0 || (half == 0 && digit % 2 == 1)) ++digit;
            } else if (high_ends) {
                ++digit;
            }
            decimal.digits = decimal.digits * 10 + digit;
            ++decimal.count;
            return decimal;
        }
        decimal.digits = decimal.digits * 10 + digit;
        ++decimal.count;
    }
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

// A whole-numbered double's every digit, exactly.
std::string WholeDigits(double magnitude) {
    const Binary binary = BinaryOf(magnitude);
    Natural whole(binary.exponent >= 0 ? binary.significand : binary.significand >> -binary.exponent);
    if (binary.exponent > 0) whole.ShiftLeft(binary.exponent);
    std::string digits;
    while (!whole.IsZero()) digits.insert(digits.begin(), static_cast<char>('0' + whole.DivideBy(10)));
    return digits.empty() ? "0" : digits;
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

std::string Shortest(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0) return sign + "0";
    const double magnitude = std::fabs(value);
    const Decimal decimal = ShortestDigits(magnitude);
    const std::string scientific = Scientific(decimal);
    // A whole number: of the forms as short, the one nearest the value,
    // which is the value itself, all of its digits exact.
    const std::string fixed =
        decimal.exponent >= decimal.count - 1 ? WholeDigits(magnitude) : FixedNotation(decimal);
    // The shorter of the two forms, and without an exponent when they tie.
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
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
