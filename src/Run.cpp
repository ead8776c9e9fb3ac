#include "Run.h"

#include <cstring>

#include "platform/Console.h"
#include "output/Messages.h"
#include "platform/Platform.h"

void StartRun(bool consoleUtf8) {
  ConsoleUseUtf8(consoleUtf8);
  PlatformStart(consoleUtf8);
}

int EndRun(int status) {
  const bool reported = ConsoleFlush();
  PlatformEnd();
  if (reported) return status;
  StderrWrite(Err_Console.s, std::strlen(Err_Console.s));
  return status == 0 ? 4 : status;
}
