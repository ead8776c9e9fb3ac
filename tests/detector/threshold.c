/* TONETAB_THRESHOLD over its whole domain: for every response in
 * thousandths (0..1414) and window (1..512 bits) it is the least P whose
 * response sqrt(P) / length reaches milli / 1000, that is the least integer
 * T with T * 10^6 >= (milli * length)^2, and a constant expression. */
#include "check.h"

#include "out_number.h"
#include "tonetab/detector.h"

/* Constant expressions: these sizes fail to compile otherwise. */
static const uint32_t constant_threshold = TONETAB_THRESHOLD(220, 192);
typedef char threshold_is_constant[TONETAB_THRESHOLD(1000, 512) == 262144u ? 1 : -1];

unsigned long check_threshold(void (*out)(const char *)) {
  unsigned long wrong = 0, checked = 0;
  unsigned milli, length;
  for (milli = 0; milli <= 1414u; ++milli) {
    for (length = 1; length <= 512u; ++length) {
      const unsigned long long v = (unsigned long long)milli * length * milli * length;
      const unsigned long long t = TONETAB_THRESHOLD(milli, length);
      if (t * 1000000ull < v || (t > 0 && (t - 1u) * 1000000ull >= v)) ++wrong;
      ++checked;
    }
  }
  if (constant_threshold != 1785u || sizeof(threshold_is_constant) != 1u) ++wrong;
  out("threshold: ");
  out_number(out, checked);
  out(" values, ");
  out_number(out, wrong);
  out(" wrong\n");
  return wrong;
}
