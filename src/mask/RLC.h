// RLC: shift a byte left by one place, the carry going into bit 0.
#pragma once

#include <cstdint>

// Returns R shifted left by one with Carry (0 or 1) in bit 0; the old bit 7
// is dropped.
constexpr std::uint8_t RLC(std::uint8_t R, std::uint8_t Carry) {
  return static_cast<std::uint8_t>(((R << 1) & 0xFE) | (Carry & 1));
}
