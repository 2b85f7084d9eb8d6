#pragma once
// The state folder: where the files that the program writes to fixed Windows
// paths end up ($TROVIK_STATE_DIR, else $XDG_STATE_HOME/trovik, else
// ~/.local/state/trovik).

#include <string>
#include <string_view>

// A per-user folder of the program: the folder the environment variable
// `override` names, else `xdg` (an XDG base folder; ignored unless absolute)
// joined with `sub`, else the home folder joined with `home_default` and `sub`
// (sub may be empty). Absolute and normalised, without a trailing
// separator; empty when there is no home folder. Not created.
std::string UserFolder(const char* override, const char* xdg, const char* home_default,
                       const char* sub);

// The folder, created when missing; empty when it cannot be made.
std::string StateFolder();
// The Linux path for a fixed Windows path such as "c:\trovik_crash.log": a
// file of the same name in the state folder (which is created). Empty when
// the path has no file name or there is no state folder.
std::string StateFilePath(std::string_view windows_path);
