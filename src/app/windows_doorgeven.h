// How korvel-meter.com hands on what korvel-meter.exe prints (UTF-8) to its
// own standard output and error, by the rules Microsoft gives console
// programs: to a console as UTF-16 (WriteConsoleW), whatever the console's
// code page; elsewhere (a file, a pipe) through WriteFile as Unicode text
// that says what it is: UTF-8 behind a byte order mark, which PowerShell and
// .NET read before they fall back to the console's code page.
#pragma once

#include <cstddef>
#include <string_view>

// The exe finds in this environment variable the event it sets when it lets
// go of the command line (a window run); korvel-meter.com then ends.
inline constexpr char LOSLAAT_VARIABELE[] = "KORVEL_METER_LOSLATEN";

// The length of the part of `bytes` that ends on a whole UTF-8 character: a
// read may stop inside one, whose start waits for the next read.
std::size_t hele_tekens(std::string_view bytes);

// What a redirected output is.
enum class Uitvoersoort { pijp, bestand, anders };

// Whether the byte order mark goes before the first bytes: at the start of a
// pipe or of a file, not in the middle of one that is appended to, nor on a
// device such as NUL.
bool bom_ervoor(Uitvoersoort soort, long long positie);
