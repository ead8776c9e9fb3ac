/*
 * Opens and closes a run: StartRun sets the error-line prefix before console and platform start,
 * and EndRun flushes the console report before PlatformEnd.
 */
#include "Run.h"

#include "output/Causes.h"
#include "output/Messages.h"
#include "platform/Console.h"
#include "platform/Platform.h"

void StartRun(const char* program, bool consoleUtf8, const char* lineEnd) {
  CausesUnder(program, lineEnd);
  ConsoleUseUtf8(consoleUtf8);
  PlatformStart(consoleUtf8);
}

int EndRun(int status) {
  const bool reported = ConsoleFlush();
  PlatformEnd();
  if (reported) return status;
  const char* texts[] = {Err_Console, ErrorText(ConsoleError()), Err_ConsoleEnd};
  SayLine(texts, 3);
  return status == 0 ? 4 : status;
}
