// A file's name as the user is shown it, in a status line, on the terminal,
// or in a JSON or CSV file: valid UTF-8 whatever the system gave, and
// nothing in it that a terminal would act on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The path's bytes (Linux) or UTF-16 units (Windows), read without any
// conversion that can fail. A byte that is not part of valid UTF-8 shows as
// \xFF; a control character (C0, DEL, C1) and a character that turns the
// direction of text show as \x1B or \u202E. Everything else is as it is.
std::string pad_tekst(const std::filesystem::path& pad);

// Any other text from outside (a device's name, a status line that holds
// one) as pad_tekst shows a Linux path: its bytes read as UTF-8, the same
// escapes for what is not valid or not to be shown.
std::string zichtbare_tekst(std::string_view tekst);
