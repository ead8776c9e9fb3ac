#!/usr/bin/env python3
"""Searches for masks whose last sample the fast decision must leave to the
exact phase although its reduced turn lies more than half the margin from an
edge, and prints them as rows for MaskMarginTest.cpp.

The fast decision reduces u = frq * t[511] (double arithmetic) to r = u -
round(u) and takes the sample as sure when r lies at least M = U 2^-51 +
2^-52 from every edge (U = u here). The error it covers reaches 0.53 M where
u's significand lies just above 4/pi (the phase x = 2 PI u just above a
power of two): u rounded up by half a unit, x rounded down by half of its
own, and PI below pi. A row is a period that puts r at 0.5025 to 0.53 M
above an edge while the exact turn x / 2pi lies below it.

Everything is computed here as the program defines it, none of its code:
the times as the repeated double sums, the phase by the rule in exact
rational arithmetic (make_exact_cases.phase), the turn with mpmath.
Slow (half a minute a row): python3 tests/golden/search_margin_cases.py
[rows] [seed]; the test's rows after its first came from 8 rows with seed
60184 and 8 with seed 1480.
"""

import random
import struct
import sys

from mpmath import mp, mpf, pi

sys.dont_write_bytecode = True  # no __pycache__ beside the tables
import make_exact_cases as golden  # noqa: E402

mp.prec = 200


def last_time(period):
    t = 0.0
    for _ in range(511):
        t = t + period
    return t


def period_for(frq, target):
    """A period whose last sample has frq * t near target (Newton on the
    repeated sums)."""
    p = target / (frq * 511)
    for _ in range(4):
        p = p + (target - frq * last_time(p)) / (frq * 511)
    return p


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 16
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 60184)
    edges = [golden.EDGES[0], golden.EDGES[1], golden.EDGES[2], golden.EDGES[3] - 1]  # as r sees them
    found = 0
    while found < rows:
        # A reduced turn on the grid of u's binade, 0.503 to 0.53 M above an
        # edge, first (below, the error never reaches half the margin: PI
        # below pi adds to it); then a period that gives it.
        frq = rng.randrange(1, 65536)
        m = rng.randrange(8, 40)
        n = float(int((1.2733 + 0.02 * rng.random()) * 2.0 ** m))
        edge = rng.choice(edges)
        unit = 2.0 ** (m - 52)
        M = n * 2.0 ** -51 + 2.0 ** -52
        r = round((float(edge) + 0.515 * M) / unit) * unit
        u = n + r
        M = u * 2.0 ** -51 + 2.0 ** -52
        if not 0.5025 <= (r - float(edge)) / M <= 0.53:
            continue
        p = period_for(frq, u)
        t = last_time(p)
        if frq * t != u:
            continue
        fast = (mpf(r) - edge) / M
        X = mpf(golden.phase(frq, t)) / (2 * pi) - n
        exact = (X - edge) / M
        if exact >= 0:
            continue
        found += 1
        bits = struct.unpack("<Q", struct.pack("<d", p))[0]
        print("      {%5d, 0x%016xull},  // U %.6g: r %.4f M above an edge, the exact turn %.4f M below it"
              % (frq, bits, u, float(fast), float(-exact)))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
