// The forms a table file can take, and what every table of a run shares.
#pragma once

// Db: the assembler table (label, period comment, "db" lines, code page 866,
// CR LF). Gas: the same for GNU as (".byte 0x71" lines, the comment as
// "/* */", LF). C: a C header defining the mask as a const unsigned char
// array named after the label. Bin: the 128 mask bytes alone.
enum class TableFormat { Db, Gas, C, Bin };

// The file name extension of a form, with its dot: ".asm", ".s", ".h", ".bin".
const char* TableExtension(TableFormat format);

// What the tables of a run have in common. label is the first line(s) in
// code page 866, each "\n" a line end (borrowed for as long as it is in use).
struct TableStyle {
  TableFormat format = TableFormat::Db;
  const char* label = "";
  double period = 0;
  // A table whose file already holds exactly its bytes is left as it is
  // (not deleted, not rewritten, its time stamp kept).
  bool keepUnchanged = false;
  // Every table reaches stable storage before it gets its name, and every
  // name before the last table is reported done (see CreateFile.h).
  bool durable = true;
};
