#pragma once
// The steps of the start-up that choose configuration texts and folders.

#include <string>
#include <vector>

#include "engine/config/registry.h"
#include "engine/config/strings.h"
#include "platform/resources/resources.h"

// The names of the program's "REGISTRY" resources in the order the system
// lists them, up to the first one whose name is a number.
std::vector<String> CollectRegistryResource(HINSTANCE instance);

// Loads the resource the command line names (without regard to case), else
// the one whose index it gives, else the first one, into the store.
void SelectConfigResource(Registry& registry, HINSTANCE instance, const char* commandLine);

// Both the launcher and the program lie under root (which ends in "\").
// Programs carry no ".exe" here.
bool HasDataFiles(const std::string& root);
// Unless the current folder lies on a CD-ROM drive, the first CD-ROM drive
// holding the data files makes its product folder current.
void SwitchToDataCd();

// The folder of the program named at the start of a command line: cut at
// the last "\" or "/" (after it, when that is the only one); empty when the
// path has no separator.
std::string ProgramFolderOf(const char* commandLine);
// Makes the program's own folder current.
void SwitchToExeDirectory();

// What WinMain is given of a whole command line: the text after the
// program's name (quoted, or up to the first blank) and the blanks after it.
std::string ArgumentsOf(const char* commandLine);
