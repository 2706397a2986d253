// Standard output and standard error on Windows: the C run time's own, in
// text mode, so _write turns each "\n" into "\r\n" on its way to the
// console, pipe or file, and counts the bytes it was given.
#include "platform/console.h"

#include <io.h>

#include <algorithm>

namespace platform {

ConsoleStream consoleOutput{1, false};
ConsoleStream consoleError{2, false};

void WriteConsoleStream(ConsoleStream& stream, const char* bytes, std::size_t count)
{
    constexpr std::size_t kLargestWrite = 1 << 30;  // _write takes an unsigned int
    while (!stream.failed && count > 0) {
        const int written = _write(stream.descriptor, bytes,
                                   static_cast<unsigned>(std::min(count, kLargestWrite)));
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        } else {
            stream.failed = true;
        }
    }
}

}  // namespace platform
