/* Decimal digits of a number, to a target's text output (semihosting, a
 * simulator's console, standard output): shared by the checks and the cost
 * benchmark, which run where there is no printf. */
#ifndef TONETAB_OUT_NUMBER_H
#define TONETAB_OUT_NUMBER_H

static inline void out_number(void (*out)(const char *), unsigned long n) {
  char text[12];
  int i = 11;
  text[i] = '\0';
  do {
    text[--i] = (char)('0' + n % 10u);
    n /= 10u;
  } while (n != 0u && i > 0);
  out(text + i);
}

/* n thousandths as a decimal number with three places (1234 as 1.234). */
static inline void out_milli(void (*out)(const char *), unsigned long n) {
  out_number(out, n / 1000u);
  out(".");
  out(n % 1000u < 100u ? (n % 1000u < 10u ? "00" : "0") : "");
  out_number(out, n % 1000u);
}

#endif
