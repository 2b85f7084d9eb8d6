#pragma once
// The state folder: where the files that the program writes to fixed Windows
// paths end up ($TROVIK_STATE_DIR, else $XDG_STATE_HOME/trovik, else
// ~/.local/state/trovik).

#include <string>
#include <string_view>

// The folder, created when missing; empty when it cannot be made.
std::string StateFolder();
// The Linux path for a fixed Windows path such as "c:\trovik_crash.log": a
// file of the same name in the state folder (which is created). Empty when
// the path has no file name or there is no state folder.
std::string StateFilePath(std::string_view windows_path);
