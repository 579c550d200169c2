#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""Recomputes the bit-exact fingerprint that CalculationGridTest records.

An independent check of the recorded value: Python's floats are IEEE doubles
with every operation rounded on its own (never fused), so doing the winding
calculation here in the same order gives the same bits as a correct C++ build.
The list values come from repeated addition, as in the program, and reach the
calculation through their 15-digit item text, as in the window.

    python3 tests/calc/grid_fingerprint.py        # under a minute; prints the value

The printed number must equal the one in CalculationGridTest.cpp.
"""
import math
import struct

RUNS = [
    [(False, 1, 130, 1), (False, 140, 1000, 10)],
    [(True, 0.5, 10, 0.5), (False, 11, 129, 1), (False, 130, 1000, 10)],
    [(True, 0.05, 1, 0.05), (True, 1, 10, 0.25), (False, 15, 100, 5), (False, 110, 500, 10)],
    [(True, 0.1, 1, 0.1), (True, 1.5, 10, 0.5), (False, 11, 100, 1), (False, 110, 500, 10)],
]


def list_values(runs):
    values = []
    for fractional, start, limit, step in runs:
        if fractional:
            v = float(start)
            while v <= limit:
                values.append(v)
                v = v + step
        else:
            values.extend(float(v) for v in range(start, limit + 1, step))
    # What the item text reads back as.
    return [float("%.15g" % v) for v in values]


def cut(value, scale):
    return math.floor(value * scale) / scale


def windings(input_voltage, output_voltage, load, area, plates):
    induction = 1.25 if plates else 1.6
    winding_current = load * 1.5
    power = (output_voltage * winding_current) * 1.25
    density = 3.0 if power >= 100 else 4.0
    turn_factor = 1 - 6 / 100.0
    emf = 4.44 * 50
    divisor = (induction * emf) * area
    primary_turns = math.floor(((turn_factor * input_voltage) * 10000) / divisor)
    secondary_turns = math.floor(((turn_factor * output_voltage) * 10000) / divisor)
    primary_diameter = cut(math.sqrt(load / density) * 1.13, 100)
    secondary_diameter = cut(math.sqrt(winding_current / density) * 1.13, 100)
    core_area = cut(math.sqrt(power) * 1.3, 10)
    return (induction, winding_current, power, density, float(primary_turns), primary_diameter,
            float(secondary_turns), secondary_diameter, core_area)


def main():
    lists = [list_values(runs) for runs in RUNS]
    assert [len(v) for v in lists] == [217, 227, 114, 158]
    prime, mask = 1099511628211, (1 << 64) - 1
    h = 14695981039346656037  # FNV-1a over the little-endian bytes of each result
    pack = struct.Struct("<9d").pack
    k = 0
    inputs = lists[0]
    for output in lists[1]:
        for load in lists[2]:
            for area in lists[3]:
                results = windings(inputs[k % len(inputs)], output, load, area, (k // 7) % 2 == 1)
                for byte in pack(*results):
                    h = ((h ^ byte) * prime) & mask
                k += 1
    assert k == 227 * 114 * 158
    print(h)


if __name__ == "__main__":
    main()
