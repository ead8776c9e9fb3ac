#!/usr/bin/env python3
"""Writes the golden tables of GoldenPhaseTest.cpp, computed without any of
tonetab's own code:

  exact_bits.txt     phases x (double bit patterns) with their sine and
                     cosine bits (sin x > 0.009, cos x > 0.009), from mpmath
                     at 1,600 bits;
  phase_carries.txt  frequencies and times whose second extended product
                     rounds up into a new bit (an all-ones 64-bit
                     significand carried into 2^64), with their phases by the
                     phase rule in exact rational arithmetic.

Run from anywhere: python3 tests/golden/make_exact_cases.py. It needs
mpmath (Debian: python3-mpmath) and takes about ten seconds; the tables come out
the same on every run.
"""

import math
import os
import random
import struct
from fractions import Fraction

from mpmath import asin, cos, floor, mp, mpf, nint, pi, sin

HERE = os.path.dirname(os.path.abspath(__file__))

# The double nearest to pi and the threshold, as the program has them.
PI = 3.141592653589793
PRECISION = 0.009


def bits_of(d):
    return struct.unpack("<Q", struct.pack("<d", d))[0]


# --- The phase rule, exactly -------------------------------------------------

def round_significand(q, bits):
    """q > 0 rounded to `bits` significant bits, to nearest, ties to even."""
    e = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** e > q:
        e -= 1
    scale = Fraction(2) ** (e - bits + 1)
    return round(q / scale) * scale  # round() on a Fraction: ties to even


def significand64(q):
    """The integer m, 2^63 <= m < 2^64, with q = m 2^e (q has 64 bits)."""
    while q.denominator != 1 or q.numerator < 1 << 63:
        q *= 2
    while q.numerator >= 1 << 64:
        q /= 2
    return q.numerator


def phase(frq, t):
    """frq * (2 PI) * t, both products rounded to 64 bits, then to double.
    (int / int in Python is rounded correctly, subnormals included.)"""
    if frq == 0 or t == 0:
        return 0.0
    frq_two_pi = round_significand(frq * 2 * Fraction(PI), 64)
    x = round_significand(frq_two_pi * Fraction(t), 64)
    return x.numerator / x.denominator


# --- Sine and cosine bits of a phase -----------------------------------------

mp.prec = 1600  # 1/(2 pi) good to far below a turn's 2^-128 at x = 2^1024
P = mpf(PRECISION)
A = asin(P) / (2 * pi)  # the edges in turns: a, 1/2 - a, 1/4 - a, 3/4 + a
EDGES = [A, mpf(1) / 2 - A, mpf(1) / 4 - A, mpf(3) / 4 + A]


def turns(x):
    """x / (2 pi) modulo 1."""
    v = mpf(x) / (2 * pi)
    return v - floor(v)


def expected_bits(x):
    """The sine and cosine bits, twice over: from sin and cos themselves, and
    from the turn against the edges; also the turn's distance from the
    nearest edge."""
    s, c = sin(mpf(x)), cos(mpf(x))
    by_value = (s > P, c > P)
    X = turns(x)
    by_turn = (A < X < EDGES[1], X < EDGES[2] or X > EDGES[3])
    assert by_value == by_turn, x
    distance = min(abs(X - e) for e in EDGES + [EDGES[3] - 1])
    assert min(abs(s - P), abs(c - P)) > mpf(2) ** -200, x
    return by_value, distance


def near_edge(j, edge, side):
    """A double in [2^j, 2^(j+1)) whose turn lies 2^-44 of a turn (give or
    take a quarter of that) below edge (side -1) or above it (side 1): x = M
    2^E with E = j - 52, whose turn is M c modulo 1 for c = 2^E / (2 pi)
    modulo 1. From a start M0, the convergents p/q of c each take away what
    the ones before left while M stays in the binade; other starts are tried
    when that falls short, and then 2^-40 and 2^-36 (where a huge partial
    quotient of c leaves its multiples in clusters, farther apart)."""
    E = j - 52
    v = mpf(2) ** E / (2 * pi)
    c = v - floor(v)
    starts = random.Random(j)
    for depth in (44, 40, 36):
        offset = side * mpf(2) ** -depth
        for _ in range(64):
            M0 = (1 << 52) | starts.getrandbits(52)
            rho = edge + offset - (M0 * c - floor(M0 * c))
            rho -= nint(rho)
            step = 0
            p_prev, q_prev, p, q = 1, 0, 0, 1
            rest = c
            while q <= 1 << 49:
                theta = q * c - p
                k = int(nint(rho / theta))
                if (1 << 52) <= M0 + step + k * q < (1 << 53):
                    step += k * q
                    rho -= k * theta
                a = int(floor(1 / rest))
                rest = 1 / rest - a
                p_prev, q_prev, p, q = p, q, a * p + p_prev, a * q + q_prev
            if abs(rho) < abs(offset) / 4:
                return math.ldexp(M0 + step, E), depth
    raise ValueError("no phase near the edge in binade %d" % j)


def exact_bits_cases():
    rng = random.Random(1480)
    rows = []
    for x in (2.0 ** -7, math.nextafter(2.0 ** -7, 0), 1.0, PI / 2, PI, 2 * PI):
        rows.append((x, None))
    for j in range(-7, 1024):
        rows.append((math.ldexp(rng.getrandbits(52) | (1 << 52), j - 52), None))
        if j >= 3:  # (from 8 on the turns of a binade cover every edge)
            # Each edge in turn, below it and above it.
            edge = EDGES[j % 4]
            side = 1 if (j // 4) % 2 else -1
            x, depth = near_edge(j, edge, side)
            rows.append((x, depth))
    lines = []
    for x, depth in rows:
        (sin_bit, cos_bit), distance = expected_bits(x)
        if depth is not None:
            assert 0.7 < distance * mpf(2) ** depth < 1.3, (x, distance)
        else:
            assert distance > mpf(2) ** -100, x
        lines.append("%016x %d %d" % (bits_of(x), sin_bit, cos_bit))
    return lines


# --- Carries of the second product -------------------------------------------

def carry_significands():
    """(frq, M) with 2^52 <= M < 2^53 (a normal time's significand) or
    2^40 <= M < 2^52 (a subnormal time's), such that F * M, F the 64-bit
    significand of frq * 2 PI, has all ones in its top 64 bits and rounds up
    into the next power of two."""
    found = []
    for frq in range(1, 65536):
        F = significand64(round_significand(frq * 2 * Fraction(PI), 64))
        for N in range(104, 118):
            # The smallest M with F M at least 2^N - 2^(N-65) (a tie there
            # rounds up too, the kept bits being odd), if F M stays below 2^N.
            low = (1 << N) - (1 << (N - 65))
            M = -(-low // F)
            if M * F < (1 << N) and (1 << 40) <= M < (1 << 53):
                found.append((frq, M))
    return found


def carry_cases():
    lines = []
    for frq, M in carry_significands():
        # Normal times from a sample's time of 1 ms to a long period's last
        # sample; subnormal times as their bits give them.
        exponents = [-62, -52, -40, -10, 20, 250] if M >= 1 << 52 else [-1074]
        for E in exponents:
            t = math.ldexp(M, E)
            lines.append("%5d %016x %016x" % (frq, bits_of(t), bits_of(phase(frq, t))))
    return lines


def write(name, header, lines):
    with open(os.path.join(HERE, name), "w") as out:
        for h in header:
            out.write("# " + h + "\n")
        for line in lines:
            out.write(line + "\n")


def main():
    write("exact_bits.txt",
          ["Written by make_exact_cases.py: phase (double bits), sin x > 0.009, cos x > 0.009.",
           "Every binade from 2^-7 to 2^1023: a random phase, and from 2^3 on one about 2^-44 of a",
           "turn below or above an edge."],
          exact_bits_cases())
    write("phase_carries.txt",
          ["Written by make_exact_cases.py: frequency, time (double bits), phase (double bits)",
           "by the phase rule, for times whose second product rounds up into a new bit."],
          carry_cases())


if __name__ == "__main__":
    main()
