// The defaults of the sweep's settings, as the command lines take them
// (text), written once for the C++ programs: the tool's built-in settings
// where a build gives none, and what tonetab-generate and tonetab-response
// take for a setting not given. Each line is "name = text" so that a build
// script can read the same values.
#pragma once

namespace defaults {
inline constexpr char BegFreq[] = "1480";       // first frequency, Hz
inline constexpr char EndFreq[] = "1550";       // last frequency, Hz, inclusive
inline constexpr char Step[] = "1";             // increment, Hz
inline constexpr char Diskret[] = "0.0001";     // sampling period, seconds
inline constexpr char StartPath[] = "";         // prefix before every table name
inline constexpr char Label[] = "F_1477:\\n";   // first line(s); the two characters \n are a line end
inline constexpr char ConsoleEncoding[] = "cp866";  // the tool's console

// Where tonetab-generate differs from the tool: it serves builds, whose logs
// are UTF-8 and whose outputs the build remakes (no flushes to stable
// storage), and a label names each table's frequency by this mark.
inline constexpr char GeneratorConsoleEncoding[] = "utf-8";
inline constexpr char GeneratorDurable[] = "off";
inline constexpr char GeneratorFreqMark[] = "@FREQ@";
inline constexpr char GeneratorFormat[] = "db";

// The programs' version, as the project's.
inline constexpr char Version[] = "1.0.0";
}  // namespace defaults
