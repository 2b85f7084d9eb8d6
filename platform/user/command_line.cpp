/*
 * Builds the command line from what Linux reports under /proc/self, once, on the first
 * GetCommandLineA call. Later calls return the same writable buffer, so a caller's changes to it
 * remain.
 */
#include "platform/user/command_line.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/crt/codepage.h"
#include "platform/files/paths.h"

namespace {

std::string BuildCommandLine() {
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    // readlink adds no zero and returns the length, or -1 on failure, which leaves an empty path.
    exe.resize(n > 0 ? static_cast<size_t>(n) : 0);
    std::string line = "\"" + WindowsPathOfLinux(exe) + "\"";

    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    size_t start = all.find('\0');  // past the program's own name
    // start is the zero before the next argument; the final zero has nothing after it and ends the
    // loop.
    while (start != std::string::npos && start + 1 < all.size()) {
        const size_t end = all.find('\0', start + 1);
        const std::string arg = Utf8ToCp1250(
            all.substr(start + 1, (end == std::string::npos ? all.size() : end) - start - 1), '?');
        line += ' ';
        if (arg.find(' ') != std::string::npos || arg.empty()) {
            line += "\"" + arg + "\"";
        } else {
            line += arg;
        }
        start = end;
    }
    return line;
}

}  // namespace

LPSTR GetCommandLineA() {
    static std::string line = BuildCommandLine();
    return line.data();
}
