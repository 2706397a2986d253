// The process services that Windows gives a program, as Linux can give them.
#include "platform/framework.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

extern "C" const char __ehdr_start[];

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
    char* line = nullptr;
    std::size_t length = 0;
    std::size_t capacity = 0;
    ssize_t count = 1;
    while (count > 0) {
        if (length == capacity) {
            capacity = capacity == 0 ? 4096 : capacity * 2;
            char* grown = static_cast<char*>(std::realloc(line, capacity + 1));
            if (grown == nullptr)
                break;
            line = grown;
        }
        count = read(file, line + length, capacity - length);
        if (count > 0)
            length += static_cast<std::size_t>(count);
    }
    close(file);
    if (line == nullptr)
        return emptyCommandLine;
    if (length > 0 && line[length - 1] == '\0')
        --length;  // the last argument's terminator; an empty one before it stays a space
    line[length] = '\0';
    for (std::size_t at = 0; at < length; ++at) {
        if (line[at] == '\0')
            line[at] = ' ';
    }
    return line;
}

}  // namespace

// A module's handle is the address its image is loaded at, as on Windows.
// Only the program itself counts as a module here; the linker gives its
// loaded ELF header the name __ehdr_start.
HINSTANCE GetModuleHandleA(const char* moduleName)
{
    return moduleName == nullptr ? const_cast<char*>(__ehdr_start) : nullptr;
}

// Read once and kept for the life of the process, as on Windows.
LPSTR GetCommandLineA()
{
    static char* commandLine = nullptr;
    if (commandLine == nullptr)
        commandLine = ReadCommandLine();
    return commandLine;
}

// A reader that has gone, or a file that has reached the limit on its size
// (ulimit -f), must make a write fail, not end the process: the run goes on
// to its own exit status.
void PrepareConsoleOutput()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
