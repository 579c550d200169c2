/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// libFuzzer target for the number texts. The first byte picks the separator
// and what the rest is: a text for ParseNumber, or the bits of a double for
// FormatNumber. Any broken property aborts, and so shows as a crash.
#include "NumberText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using trafocalc::FormatNumber;
using trafocalc::ParseNumber;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool Close(double a, double b) {
    return std::fabs(a - b) <= 1e-14 * std::fabs(b);
}

// The text as the format would write it: no leading zeros in the integer part,
// no trailing zeros in the fraction, no separator without a fraction.
std::string Normalised(std::string_view text, std::string_view separator, int& significant) {
    const std::size_t at = text.find(separator);
    std::string integer(text.substr(0, at));
    std::string fraction(at == std::string_view::npos ? "" : text.substr(at + separator.size()));
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    const std::string digits = (integer == "0" ? "" : integer) + fraction;
    const std::size_t first = digits.find_first_not_of('0');
    significant = first == std::string::npos ? 0 : int(digits.size() - first);
    return fraction.empty() ? integer : integer + std::string(separator) + fraction;
}

void CheckParse(std::string_view text, std::string_view separator) {
    const auto value = ParseNumber(text, separator);
    if (!value) {
        return;
    }
    // Only digits and one separator are ever accepted.
    const std::size_t at = text.find(separator);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool inSeparator =
            at != std::string_view::npos && i >= at && i < at + separator.size();
        Require(inSeparator || (text[i] >= '0' && text[i] <= '9'));
    }
    Require(std::isfinite(*value) && *value >= 0);

    int significant = 0;
    const std::string normalised = Normalised(text, separator, significant);
    const std::string formatted = FormatNumber(*value, separator);
    if (significant <= 15 && (*value == 0 || *value >= DBL_MIN)) {
        Require(formatted == normalised);
        return;
    }
    // Longer texts come back rounded to 15 digits, and stay put from then on.
    const auto again = ParseNumber(formatted, separator);
    if (again) {
        Require(FormatNumber(*again, separator) == formatted);
        Require(*value < DBL_MIN || Close(*again, *value));
    } else {
        Require(*value > 1.797693134862315e308); // rounded up past the largest double
    }
}

void CheckFormat(double value, std::string_view separator) {
    const std::string text = FormatNumber(value, separator);
    if (std::isnan(value)) {
        Require(text == "NaN");
        return;
    }
    if (std::isinf(value)) {
        Require(text == (value > 0 ? "∞" : "-∞"));
        return;
    }
    Require(text.find('e') == std::string::npos && text.find('E') == std::string::npos);
    const bool negative = !text.empty() && text[0] == '-';
    Require(negative == (value < 0));
    const auto magnitude = ParseNumber(std::string_view(text).substr(negative ? 1 : 0), separator);
    if (!magnitude) {
        Require(std::fabs(value) > 1.797693134862315e308);
        return;
    }
    Require(std::fabs(value) < DBL_MIN || Close(*magnitude, std::fabs(value)));
    if (*magnitude >= DBL_MIN) {
        Require(FormatNumber(*magnitude, separator) == text.substr(negative ? 1 : 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static constexpr std::string_view separators[] = {".", ",", "٫"};
    const std::string_view separator = separators[data[0] % 3];
    const bool formatMode = data[0] & 0x80;
    ++data;
    --size;
    if (formatMode) {
        if (size >= sizeof(double)) {
            double value = 0;
            std::memcpy(&value, data, sizeof value);
            CheckFormat(value, separator);
        }
    } else {
        CheckParse(std::string_view(reinterpret_cast<const char*>(data), size), separator);
    }
    return 0;
}
