#include "Run.h"

#include <cstring>

#include "Settings.h"
#include "output/Console.h"
#include "output/Messages.h"
#include "output/Platform.h"

void StartRun() { PlatformStart(ConsoleUtf8); }

int EndRun(int status) {
  const bool reported = ConsoleFlush();
  PlatformEnd();
  if (reported) return status;
  StderrWrite(Err_Console.s, std::strlen(Err_Console.s));
  return status == 0 ? 4 : status;
}
