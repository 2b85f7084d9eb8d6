// Stands in for the main program in the test of `start`: it carries the
// program's own resources (version block and "REGISTRY" text), and writes
// the folder it runs in and its arguments, one to a line, into the file that
// TROVIK_STAND_IN_RECORD names.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/resources/program_resources.h"

int main(int argc, char** argv) {
    const char* record = std::getenv("TROVIK_STAND_IN_RECORD");
    if (!record || ProgramResourceContainer().empty()) return 1;
    std::string folder(4096, '\0');
    if (!getcwd(folder.data(), folder.size())) return 1;
    // Written under another name and renamed: a reader sees all of it or nothing.
    const std::string part = std::string(record) + ".part";
    std::FILE* out = std::fopen(part.c_str(), "w");
    if (!out) return 1;
    std::fprintf(out, "%s\n", folder.c_str());
    for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    if (std::fclose(out) != 0) return 1;
    return std::rename(part.c_str(), record) == 0 ? 0 : 1;
}
