#pragma once

#include <string>
#include <string_view>

// The absolute, cleaned, upper-case form in which every path reaches a
// mounted file system. A path without a drive is taken relative to the
// current drive (and, unless it starts with "\", the current folder, which
// begins and ends with "\"). "." steps are dropped, ".." steps remove the
// step before them; a path that climbs above its drive's root, or that holds
// ".." inside a name, gives the empty text. Letters are upper-cased in the
// program's code page.
std::string NormalizePath(std::string_view path, std::string_view current_drive,
                          std::string_view current_folder);
// The same cleaning without upper-casing: files and folders the program
// creates keep the spelling the caller gave.
std::string NormalizePathKeepingCase(std::string_view path, std::string_view current_drive,
                                     std::string_view current_folder);
