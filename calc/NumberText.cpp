/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#include "NumberText.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>

// Set where the standard library has no floating-point to_chars/from_chars
// (Emscripten's libc++): the C library's conversions stand in, with the same
// texts. Chosen at configure time; see calc/CMakeLists.txt.
#ifndef TRAFOCALC_C_NUMBER_CONVERSIONS
#define TRAFOCALC_C_NUMBER_CONVERSIONS 0
#endif
#if TRAFOCALC_C_NUMBER_CONVERSIONS
#include <cerrno>
#include <clocale>
#include <cstdio>
#endif

namespace trafocalc {
namespace {

constexpr int SignificantDigits = 15;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t CountDigits(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) {
        ++n;
    }
    return n;
}

// `magnitude` (finite, positive) with 15 significant digits, correctly rounded,
// as "d.dddddddddddddde±x"; the point may be any text without a digit or 'e'.
std::string_view Scientific(double magnitude, std::array<char, 32>& buffer) {
#if TRAFOCALC_C_NUMBER_CONVERSIONS
    // printf rounds exactly in glibc and musl; the callers read only its digits
    // and exponent, so the locale's decimal point does not matter.
    const int length =
        std::snprintf(buffer.data(), buffer.size(), "%.*e", SignificantDigits - 1, magnitude);
    assert(length > 0 && static_cast<std::size_t>(length) < buffer.size());
    return {buffer.data(), static_cast<std::size_t>(length)};
#else
    // to_chars is exact and ignores the C locale.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::scientific, SignificantDigits - 1);
    assert(ec == std::errc{});
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
#endif
}

// The correctly rounded double of `digits`, "ddd" or "ddd.ddd" (checked by the
// caller); nullopt beyond the double range.
std::optional<double> ReadDecimal(std::string digits) {
#if TRAFOCALC_C_NUMBER_CONVERSIONS
    // strtod rounds correctly in glibc and musl but reads the C locale's point.
    // It flags subnormal results too; only an overflow is out of range.
    const std::size_t point = digits.find('.');
    if (point != std::string::npos) {
        digits.replace(point, 1, std::localeconv()->decimal_point);
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(digits.c_str(), &end);
    if ((errno == ERANGE && std::isinf(value)) || end != digits.c_str() + digits.size()) {
        return std::nullopt;
    }
    return value;
#else
    // from_chars rounds correctly and, unlike strtod, does not follow the C locale.
    double value = 0;
    const char* last = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), last, value, std::chars_format::fixed);
    if (ec != std::errc{} || ptr != last) {
        return std::nullopt;
    }
    return value;
#endif
}

} // namespace

std::string UsableDecimalSeparator(std::string_view localeSeparator) {
    if (localeSeparator.empty() ||
        localeSeparator.find_first_of("0123456789") != std::string_view::npos) {
        return ".";
    }
    return std::string(localeSeparator);
}

std::string FormatInteger(std::int16_t value) {
    return std::to_string(value);
}

std::string FormatNumber(double value, std::string_view separator) {
    assert(!separator.empty());
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "∞" : "-∞";
    }
    if (value == 0) {
        return "0";
    }

    std::array<char, 32> buffer{};
    const std::string_view scientific = Scientific(std::fabs(value), buffer);
    const std::size_t e = scientific.find('e');
    std::string digits;
    digits.reserve(SignificantDigits);
    for (char c : scientific.substr(0, e)) {
        if (IsDigit(c)) {
            digits.push_back(c);
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

    std::string text = value < 0 ? "-" : "";
    if (exponent < 0) {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
        return text;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        text += digits;
        text.append(integerDigits - digits.size(), '0');
        return text;
    }
    text.append(digits, 0, integerDigits);
    text += separator;
    text.append(digits, integerDigits);
    return text;
}

std::optional<double> ParseNumber(std::string_view text, std::string_view separator) {
    assert(!separator.empty());
    const std::size_t integerDigits = CountDigits(text);
    if (integerDigits == 0 || separator.empty()) {
        return std::nullopt;
    }
    std::string decimal(text.substr(0, integerDigits));
    std::string_view rest = text.substr(integerDigits);
    if (!rest.empty()) {
        if (!rest.starts_with(separator)) {
            return std::nullopt;
        }
        rest.remove_prefix(separator.size());
        if (rest.empty() || CountDigits(rest) != rest.size()) {
            return std::nullopt;
        }
        decimal += '.';
        decimal += rest;
    }
    return ReadDecimal(std::move(decimal));
}

} // namespace trafocalc
