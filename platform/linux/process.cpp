// The process services that Windows gives a program, as Linux can give them.
#include "platform/framework.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

extern "C" const char __ehdr_start[];

namespace platform {

namespace {

char emptyCommandLine[] = "";
char* commandLine = emptyCommandLine;

// Windows hands out one line with spaces between the arguments. Out of
// memory, the line is empty.
char* JoinArguments(int argc, char** argv)
{
    std::size_t length = 0;
    for (int at = 0; at < argc; ++at)
        length += std::strlen(argv[at]) + 1;
    char* line = length > 0 ? static_cast<char*>(std::malloc(length)) : nullptr;
    if (line == nullptr)
        return emptyCommandLine;
    char* end = line;
    for (int at = 0; at < argc; ++at) {
        const std::size_t size = std::strlen(argv[at]);
        std::memcpy(end, argv[at], size);
        end += size;
        *end++ = ' ';
    }
    end[-1] = '\0';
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

// main hands over its arguments before anything else runs: every C library
// gives them to main, and main alone.
void KeepCommandLine(int argc, char** argv)
{
    commandLine = JoinArguments(argc, argv);
}

// Kept for the life of the process, as on Windows.
LPSTR GetCommandLineA()
{
    return commandLine;
}

// A reader that has gone, or a file that has reached the limit on its size
// (ulimit -f), must make a write fail, not end the process: the run goes on
// to its own exit status.
void IgnoreWriteSignals()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
