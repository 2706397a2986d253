// usage: with_nonblocking_output COMMAND [ARGUMENT...]
//
// Runs COMMAND with its standard output non-blocking, as a parent that set
// O_NONBLOCK on a pipe it shares with its child leaves it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: with_nonblocking_output COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0 || fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) != 0) {
        std::perror("with_nonblocking_output");
        return 1;
    }
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
