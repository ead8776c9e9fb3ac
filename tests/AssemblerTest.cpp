// The tables' real clients: every default table, assembled by each assembler
// installed here (NASM, z80asm, pasmo), gives exactly its 128 mask bytes.

#include <gtest/gtest.h>

#include <string>

#include "Settings.h"
#include "TestSupport.h"
#include "mask/CreateMask.h"

namespace {

// program is looked up in the shell and also becomes part of the output's file name; command is
// what the shell runs once its marks are filled in.
struct Assembler {
  const char* program;
  const char* command;  // with $IN and $OUT in place of the file names
};

// command -v exits with 0 when the shell finds the program, so nothing is run just to probe for
// it.
bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Both marks must be present, since replace throws when find gives npos. The single quotes keep a
// path with spaces as one argument.
std::string Command(std::string command, const std::string& in, const std::string& out) {
  command.replace(command.find("$IN"), 3, "'" + in + "'");
  command.replace(command.find("$OUT"), 4, "'" + out + "'");
  return command + " >/dev/null 2>&1";
}

TEST(Assemblers, TakeEveryDefaultTableAsItsMaskBytes) {
  // The loop's range is fixed at 1480 to 1550, so it fits only a tool built with that sweep.
  if (!DefaultSweep()) GTEST_SKIP() << "built with other settings";
  const Assembler assemblers[] = {
      {"nasm", "nasm -f bin $IN -o $OUT"},
      {"z80asm", "z80asm $IN -o $OUT"},
      {"pasmo", "pasmo $IN $OUT"},
  };
  TempDir dir;
  // The tool runs in the temporary directory, where the loop then looks for its tables; if it
  // fails, there is nothing to assemble.
  ASSERT_EQ(RunTool(dir.path(), TONETAB_EXE).status, 0);
  int used = 0;
  for (const Assembler& a : assemblers) {
    if (!Installed(a.program)) continue;
    ++used;
    for (unsigned f = 1480; f <= 1550; ++f) {
      const fs::path table = dir / (std::to_string(f) + ".asm");
      // The program's name keeps the outputs apart, so one assembler's file cannot stand in for
      // another's.
      const fs::path binary = dir / (std::to_string(f) + "." + a.program + ".bin");
      ASSERT_EQ(std::system(Command(a.command, table.string(), binary.string()).c_str()), 0)
          << a.program << " refused " << table;
      ToneMask mask;
      CreateMask(static_cast<std::uint16_t>(f), Diskret, mask);
      // The explicit length keeps zero bytes in the expected string, and a missing or extra byte
      // in the binary fails the comparison too.
      EXPECT_EQ(ReadFile(binary), std::string(reinterpret_cast<const char*>(mask), sizeof mask))
          << a.program << ", " << f << " Hz";
    }
  }
  // With no assembler run, nothing was compared, so the test reports a skip instead of a pass.
  if (used == 0) GTEST_SKIP() << "none of nasm, z80asm, pasmo is installed (Debian packages nasm z80asm pasmo)";
}

}  // namespace
