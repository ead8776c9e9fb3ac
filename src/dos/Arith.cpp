#include "dos/Arith.h"

#include <cstring>

namespace dosrt {

namespace {

int LeadingZeros(std::uint64_t v) {  // v is not 0
  int n = 0;
  for (int step = 32; step > 0; step /= 2) {
    if ((v >> (64 - step)) == 0) {
      n += step;
      v <<= step;
    }
  }
  return n;
}

// An unsigned integer of up to Limbs * 16 bits, the lowest limb first; each
// limb holds 16 bits in a 32-bit word, so that every step is 32-bit
// arithmetic (a 16-bit program divides 32 by 32 bits in one instruction).
constexpr int Limbs = 80;  // 1,280 bits: 2^53 * 10^40 * 2^971 needs 1,157
struct Big {
  std::uint32_t limb[Limbs];
  int used;  // limbs in use; the highest may be 0
};

void MulSmall(Big& b, std::uint32_t k) {  // k < 2^16
  std::uint32_t carry = 0;
  for (int i = 0; i < b.used; ++i) {
    const std::uint32_t t = b.limb[i] * k + carry;
    b.limb[i] = t & 0xFFFF;
    carry = t >> 16;
  }
  while (carry != 0 && b.used < Limbs) {
    b.limb[b.used++] = carry & 0xFFFF;
    carry >>= 16;
  }
}

void AddSmall(Big& b, std::uint32_t k) {  // k < 2^16
  for (int i = 0; k != 0; ++i) {
    if (i == b.used) b.limb[b.used++] = 0;
    const std::uint32_t t = b.limb[i] + k;
    b.limb[i] = t & 0xFFFF;
    k = t >> 16;
  }
}

void ShiftLeft(Big& b, int s) {
  const int whole = s / 16, bits = s % 16;
  const int top = b.used + whole + 1 < Limbs ? b.used + whole + 1 : Limbs;
  for (int i = top - 1; i >= 0; --i) {
    const int from = i - whole;
    const std::uint32_t hi = from >= 0 && from < b.used ? b.limb[from] : 0;
    const std::uint32_t lo = from - 1 >= 0 && from - 1 < b.used ? b.limb[from - 1] : 0;
    b.limb[i] = ((hi << bits) | (bits != 0 ? lo >> (16 - bits) : 0)) & 0xFFFF;
  }
  b.used = top;
}

bool Bit(const Big& b, int i) { return i / 16 < b.used && ((b.limb[i / 16] >> (i % 16)) & 1) != 0; }

bool AnyBitBelow(const Big& b, int n) {  // any of bits 0..n-1
  for (int i = 0; i < n / 16 && i < b.used; ++i) {
    if (b.limb[i] != 0) return true;
  }
  return n % 16 != 0 && n / 16 < b.used && (b.limb[n / 16] & ((1u << (n % 16)) - 1)) != 0;
}

// b >> s, the dropped bits rounded to nearest, ties to even.
void ShiftRightRounded(Big& b, int s) {
  const bool half = s > 0 && Bit(b, s - 1);
  const bool sticky = s > 1 && AnyBitBelow(b, s - 1);
  const int whole = s / 16, bits = s % 16;
  for (int i = 0; i < b.used; ++i) {
    const int from = i + whole;
    const std::uint32_t lo = from < b.used ? b.limb[from] : 0;
    const std::uint32_t hi = from + 1 < b.used ? b.limb[from + 1] : 0;
    b.limb[i] = ((lo >> bits) | (bits != 0 ? hi << (16 - bits) : 0)) & 0xFFFF;
  }
  b.used = b.used > whole ? b.used - whole : 0;
  if (half && (sticky || Bit(b, 0))) AddSmall(b, 1);
}

// b / k into b, answering the remainder; k < 2^16.
std::uint32_t DivSmall(Big& b, std::uint32_t k) {
  std::uint32_t rem = 0;
  for (int i = b.used - 1; i >= 0; --i) {
    const std::uint32_t t = (rem << 16) | b.limb[i];
    b.limb[i] = t / k;
    rem = t % k;
  }
  while (b.used > 0 && b.limb[b.used - 1] == 0) --b.used;
  return rem;
}

bool Append(char* out, std::size_t size, std::size_t* len, const char* s, std::size_t n) {
  if (*len + n + 1 > size) return false;
  std::memcpy(out + *len, s, n);
  *len += n;
  out[*len] = 0;
  return true;
}

}  // namespace

std::uint64_t UDivMod64(std::uint64_t n, std::uint64_t d, std::uint64_t* rem) {
  std::uint64_t q = 0;
  if (d == 0) {
    q = ~std::uint64_t{0};
  } else if ((n >> 32) == 0 && (d >> 32) == 0) {
    const std::uint32_t n32 = static_cast<std::uint32_t>(n), d32 = static_cast<std::uint32_t>(d);
    q = n32 / d32;
    n = n32 % d32;
  } else if (n >= d) {
    // Long division, one quotient bit a step from the highest that can be set.
    const int shift = LeadingZeros(d) - LeadingZeros(n);
    std::uint64_t ds = d << shift;
    for (int i = shift; i >= 0; --i) {
      q <<= 1;
      if (n >= ds) {
        n -= ds;
        q |= 1;
      }
      ds >>= 1;
    }
  }
  if (rem != nullptr) *rem = n;
  return q;
}

std::int64_t DivMod64(std::int64_t n, std::int64_t d, std::int64_t* rem) {
  const std::uint64_t un = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const std::uint64_t ud = d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
  std::uint64_t ur;
  const std::uint64_t uq = UDivMod64(un, ud, &ur);
  // The remainder has the dividend's sign, the quotient is negative when the signs differ.
  if (rem != nullptr) *rem = n < 0 ? static_cast<std::int64_t>(0 - ur) : static_cast<std::int64_t>(ur);
  return (n < 0) != (d < 0) ? static_cast<std::int64_t>(0 - uq) : static_cast<std::int64_t>(uq);
}

double Ldexp(double x, int e) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const std::uint64_t sign = bits & (std::uint64_t{1} << 63);
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF || (biased == 0 && m == 0)) return x;
  if (biased == 0) {
    // A subnormal: normalised, its exponent below the smallest normal's.
    const int s = LeadingZeros(m) - 11;
    m <<= s;
    biased = 1 - s;
  } else {
    m |= std::uint64_t{1} << 52;
  }
  // Clamped so that nothing below overflows; the result is the same.
  if (e > 4000) e = 4000;
  if (e < -4000) e = -4000;
  int r = biased + e;  // the result's biased exponent, m with its leading bit at 52
  std::uint64_t out;
  if (r >= 0x7FF) {
    out = sign | (std::uint64_t{0x7FF} << 52);
  } else if (r >= 1) {
    out = sign | (static_cast<std::uint64_t>(r) << 52) | (m & ((std::uint64_t{1} << 52) - 1));
  } else {
    // Subnormal: m shifted right by 1 - r, rounded to nearest, ties to even.
    // A carry into bit 52 makes it the smallest normal, as it should.
    const int s = 1 - r;
    if (s > 53) {
      out = sign;
    } else {
      const std::uint64_t q = m >> s, rest = m & ((std::uint64_t{1} << s) - 1), half = std::uint64_t{1} << (s - 1);
      out = sign | (q + ((rest > half || (rest == half && (q & 1) != 0)) ? 1 : 0));
    }
  }
  double result;
  std::memcpy(&result, &out, sizeof result);
  return result;
}

std::size_t FormatFixed(double v, int decimals, char* out, std::size_t size) {
  if (decimals < 0 || decimals > FixedDecimalsMax || size == 0) return 0;
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  std::size_t len = 0;
  out[0] = 0;
  if ((bits >> 63) != 0 && !Append(out, size, &len, "-", 1)) return 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return Append(out, size, &len, frac == 0 ? "inf" : "nan", 3) ? len : 0;
  // |v| = m * 2^e exactly; |v| * 10^decimals rounded to a whole number.
  const std::uint64_t m = biased == 0 ? frac : frac | (std::uint64_t{1} << 52);
  const int e = (biased == 0 ? 1 : biased) - 1075;
  Big n;
  n.used = 4;
  for (int i = 0; i < 4; ++i) n.limb[i] = static_cast<std::uint32_t>(m >> (16 * i)) & 0xFFFF;
  for (int i = 0; i < decimals; ++i) MulSmall(n, 10);
  if (e >= 0) {
    ShiftLeft(n, e);
  } else {
    ShiftRightRounded(n, -e);
  }
  while (n.used > 0 && n.limb[n.used - 1] == 0) --n.used;
  // Its decimal digits, four at a time, the lowest first; at least
  // decimals + 1 of them.
  char digits[FixedTextMax + 4];  // (whole groups of four)
  int count = 0;
  do {
    std::uint32_t group = DivSmall(n, 10000);
    for (int i = 0; i < 4; ++i) {
      digits[count++] = static_cast<char>('0' + group % 10);
      group /= 10;
    }
  } while (n.used > 0);
  while (count > 1 && digits[count - 1] == '0') --count;
  while (count < decimals + 1) digits[count++] = '0';
  char text[FixedTextMax];
  std::size_t t = 0;
  for (int i = count - 1; i >= 0; --i) {
    if (i == decimals - 1) text[t++] = '.';
    text[t++] = digits[i];
  }
  return Append(out, size, &len, text, t) ? len : 0;
}

}  // namespace dosrt
