/*
 * Redirects standard output and standard error into temporary files while a body runs, then
 * restores them and reads the files back.
 */
#include "tests/captured_output.h"

#include "platform/console.h"

#include <unistd.h>

#include <cstdio>

namespace {

std::string ReadAll(std::FILE* file)
{
    std::string text;
    // Writes through the duplicated descriptor moved the shared file offset to the end, so reading
    // must start after a rewind.
    std::rewind(file);
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, count);
    std::fclose(file);
    return text;
}

}  // namespace

CapturedOutput Capture(const std::function<void()>& body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int savedOut = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    dup2(fileno(out), STDOUT_FILENO);
    dup2(fileno(err), STDERR_FILENO);
    // Cleared so that a failure left over from an earlier capture does not drop this body's lines.
    platform::consoleOutput.failed = false;
    platform::consoleError.failed = false;

    body();

    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);
    return {ReadAll(out), ReadAll(err)};
}
