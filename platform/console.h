// The process's standard output and standard error, as the console run
// time hands them to the tool: blocks of bytes, each written whole, or the
// stream fails. Once a write to a stream has failed, everything after it is
// dropped, as a C stream's error indicator would have it: the run goes on
// and its exit status does not change. Each system's folder under platform/
// does the writing.
#pragma once

#include <cstddef>

namespace platform {

struct ConsoleStream {
    int descriptor;
    bool failed;
};

extern ConsoleStream consoleOutput;
extern ConsoleStream consoleError;

void WriteConsoleStream(ConsoleStream& stream, const char* bytes, std::size_t count);

}  // namespace platform
