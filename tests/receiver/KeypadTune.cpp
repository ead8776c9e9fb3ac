// keypad_tune [SEEDS [KEYS [FIRST]]]: the receiver's scores on each
// condition of the tests over the tuning seeds (FIRST..FIRST+SEEDS-1, FIRST
// 1 unless given; the tests check on seeds from 1000 up), for tuning its
// constants. Not a test.
#include <cstdio>
#include <cstdlib>

#include "Conditions.h"
#include "Line.h"

int main(int argc, char **argv) {
  const unsigned seeds = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 20;
  const unsigned keys = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 64;
  const unsigned first = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
  for (const auto &c : keypadtest::Conditions()) {
    keypadtest::Score total;
    for (unsigned seed = first; seed < first + seeds; ++seed) {
      keypadtest::Line line = c.line;
      line.keys = keys;
      const keypadtest::Score s = keypadtest::Decode(keypadtest::Synthesize(line, seed), line.rate, c.floor_dbfs);
      total.right += s.right;
      total.wrong += s.wrong;
      total.missed += s.missed;
      total.extra += s.extra;
    }
    std::printf("%-40s %s right %5u wrong %3u missed %4u extra %3u\n", c.name, c.accept ? "accept" : "refuse",
                total.right, total.wrong, total.missed, total.extra);
  }
  return 0;
}
