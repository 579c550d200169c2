/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trafocalc {

// Texts are UTF-8. The decimal separator is a text of its own, not a char: some
// locales use one of several bytes ("٫"). It must be non-empty and hold no digit.

// The locale's separator where it is usable, otherwise ".". Every front end
// asks its platform for the user's separator and passes it through this.
std::string UsableDecimalSeparator(std::string_view localeSeparator);

// Decimal digits, no grouping; a minus sign for negative values.
std::string FormatInteger(std::int16_t value);

// `value` rounded to 15 significant digits (to nearest) in plain positional form:
// no exponent, no grouping, no trailing zeros, no separator for whole numbers,
// "0" for zero of either sign, a leading "-" for negative values. The rounding
// makes accumulated sums show as the decimals they stand for (0.15000000000000002
// shows "0.15"). Not-a-number gives "NaN", infinities "∞" and "-∞".
std::string FormatNumber(double value, std::string_view separator);

// The correctly rounded double for exactly the texts FormatNumber and FormatInteger
// write for non-negative finite values: one or more ASCII digits, optionally followed
// by the separator and one or more digits. Anything else (empty text, signs, spaces,
// exponents, another separator, a value beyond the double range) gives nullopt,
// never a partly read number.
std::optional<double> ParseNumber(std::string_view text, std::string_view separator);

} // namespace trafocalc
