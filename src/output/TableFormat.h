// The forms a table file can take, and what every table of a run shares.
#pragma once

// Db: the assembler table (label, period comment, "db" lines, code page 866,
// CR LF). Gas: the same for GNU as (".byte 0x71" lines, the comment as
// "/* */", LF), with the symbol's type and size where the label is a symbol.
// C: the mask as a const unsigned char array named after the label, defined
// in a C source and declared in a header of its own. Bin: the 128 mask bytes
// alone.
enum class TableFormat { Db, Gas, C, Bin };

// The file name extension of a form's table, with its dot: ".asm", ".s",
// ".c" (the definition; the declaration header takes ".h"), ".bin".
const char* TableExtension(TableFormat format);
inline constexpr char CHeaderExtension[] = ".h";

// What the tables of a run have in common. label is the first line(s) in
// code page 866, each "\n" a line end; the texts are borrowed for as long
// as the style is in use.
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
  // No report of table names that were free (only errors on the console).
  bool quiet = false;

  // Where the C and GNU as forms put a table ("" and 1: nowhere special).
  // C: cAttributes written as given after the declarator; cInclude a header
  // every declaration header includes ("<x.h>" or "\"x.h\"");  cHeader the
  // table's own declaration header as its definition includes it.
  const char* cAttributes = "";
  const char* cInclude = "";
  const char* cHeader = "";
  const char* section = "";  // the section (C: an attribute; GNU as: a directive)
  unsigned align = 1;        // a power of two
  bool global = false;       // GNU as: the symbol seen from other objects
};
