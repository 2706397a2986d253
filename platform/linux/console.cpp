// Standard output and standard error on Linux: write(2) until every byte is
// out. A parent may hand over a non-blocking pipe (O_NONBLOCK belongs to the
// pipe, which it shares); its EAGAIN means "not yet", so wait until the pipe
// can take more and go on. Any other failure ends the stream.
#include "platform/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

ConsoleStream consoleOutput{STDOUT_FILENO, false};
ConsoleStream consoleError{STDERR_FILENO, false};

namespace {

bool WaitUntilWritable(int descriptor)
{
    pollfd waiting{descriptor, POLLOUT, 0};
    int ready;
    do {
        ready = poll(&waiting, 1, -1);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;  // a reader that has gone shows here too; the write says so
}

}  // namespace

void WriteConsoleStream(ConsoleStream& stream, const char* bytes, std::size_t count)
{
    while (!stream.failed && count > 0) {
        const ssize_t written = write(stream.descriptor, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            stream.failed = !WaitUntilWritable(stream.descriptor);
        } else {
            stream.failed = true;
        }
    }
}

}  // namespace platform
