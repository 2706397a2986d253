// The process services that Windows gives a program, as Linux can give them.
#include "platform/framework.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

namespace platform {

namespace {

char emptyCommandLine[] = "";

// The kernel keeps the arguments as NUL-separated texts; Windows hands out
// one line with spaces between them. Unreadable (no /proc) reads as empty.
char* ReadCommandLine()
{
    const int file = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return emptyCommandLine;
    std::string line;
    char chunk[4096];
    ssize_t count;
    while ((count = read(file, chunk, sizeof chunk)) > 0)
        line.append(chunk, static_cast<std::size_t>(count));
    close(file);
    if (!line.empty() && line.back() == '\0')
        line.pop_back();
    for (char& character : line) {
        if (character == '\0')
            character = ' ';
    }
    return strdup(line.c_str());
}

}  // namespace

// A loaded module's handle, as dlopen knows it; no name means the program.
HINSTANCE GetModuleHandleA(const char* moduleName)
{
    return dlopen(moduleName, RTLD_LAZY | RTLD_NOLOAD);
}

// Read once and kept for the life of the process, as on Windows.
LPSTR GetCommandLineA()
{
    static char* commandLine = nullptr;
    if (commandLine == nullptr)
        commandLine = ReadCommandLine();
    return commandLine;
}

// A reader that has gone must make a write fail, not end the process: the
// run goes on to its own exit status.
void PrepareConsoleOutput()
{
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
