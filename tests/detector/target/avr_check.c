/* The detector's check on an emulated AVR (ATmega1280). */
#include "avr.h"
#include "check.h"

int main(void) {
  check_cases(avr_out);
  check_windows(avr_out);
  avr_stop();
  return 0;
}
