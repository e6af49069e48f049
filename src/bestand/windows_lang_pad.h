// A path as Windows' wide file functions take it past MAX_PATH (260
// characters): absolute, with backslashes, behind "\\?\" ("\\?\UNC\" for a
// share), whatever the system's long-path setting is. Shorter paths stay as
// they are, so that what the user wrote is what the system sees. Windows only.
#pragma once

#include <filesystem>
#include <string>

std::wstring lang_pad(const std::filesystem::path& pad);
