// gethostbyname and gethostbyaddr on Linux: the C library's own, so the
// hosts file, DNS and every name service that nsswitch.conf configures
// apply, as for any program here; with one addition, an end. And the text
// of an address, which is this layer's own.
//
// The C library's resolver waits at most its time-out (resolv.conf's
// "timeout", or RES_OPTIONS) for each answer over UDP. An answer that comes
// back truncated makes it ask again over TCP, and there it connects, writes
// and reads with no time-out at all, and reads again when a signal
// interrupts it: a server that takes the connection and never answers would
// hold the lookup for ever. Windows' resolver ends its own calls; this layer
// ends these, giving each TCP exchange one resolver time-out.
//
// While a lookup runs, a timer raises SIGALRM ten times a second. The
// handler looks at the resolver's own TCP socket (_vcsock in its state, -1
// while it has none). Once the same socket has been open for the
// resolver's time-out (retrans in the same state, read from resolv.conf and
// RES_OPTIONS before the resolver opens any socket), the handler gives it
// send and receive time-outs of a microsecond. It is installed with
// SA_RESTART, so the call that the beat interrupted starts again, and a
// connect, write or read on that socket now fails at once: the resolver
// gives that server up, closes the socket itself and goes on to the next;
// when none is left the lookup fails with TRY_AGAIN, as after a UDP
// time-out. A TCP exchange thus ends within the last tenth of a second of
// its time-out, and one answered sooner is never touched. Every other call
// that a beat interrupts just goes on: a wait for a UDP answer goes on for
// the time it had left.
//
// Why this is sound: fstat and setsockopt are async-signal-safe, and the
// handler keeps errno. It never closes the socket or jumps out of the
// resolver (which would leave its locks held and its memory and sockets
// lost): the resolver only meets a connection that timed out, a failure it
// handles, and its state stays its own. The timer stops before the lookup
// returns, so nothing the run writes afterwards is interrupted.
#include "platform/sockets.h"

#include <resolv.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cerrno>
#include <csignal>

namespace platform {

namespace {

constexpr int kBeatsPerSecond = 10;

// Set before the timer starts; afterwards only the handler touches them.
res_state resolver;
ino_t watchedSocket;
int beatsWatched;

void OnBeat(int /*signal*/)
{
    const int savedErrno = errno;
    const int socket = resolver->_vcsock;
    const int timeOut = resolver->retrans > 0 ? resolver->retrans : RES_TIMEOUT;
    struct stat status {};
    if (socket < 0 || fstat(socket, &status) != 0) {
        beatsWatched = 0;
    } else if (beatsWatched == 0 || status.st_ino != watchedSocket) {
        watchedSocket = status.st_ino;
        beatsWatched = 1;
    } else if (++beatsWatched >= timeOut * kBeatsPerSecond) {
        const timeval now{0, 1};  // zero would mean never
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &now, sizeof now);
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &now, sizeof now);
    }
    errno = savedErrno;
}

void StartBeat()
{
    resolver = &_res;
    beatsWatched = 0;

    // Zeroed, a signal set is empty here, as sigemptyset would make it.
    struct sigaction action {};
    action.sa_handler = OnBeat;
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    sigset_t alarm{};
    sigaddset(&alarm, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarm, nullptr);  // a parent may have blocked it

    const timeval every{0, 1000000 / kBeatsPerSecond};
    const itimerval beating{every, every};
    setitimer(ITIMER_REAL, &beating, nullptr);
}

void StopBeat()
{
    const itimerval stopped{};
    setitimer(ITIMER_REAL, &stopped, nullptr);
}

}  // namespace

hostent* gethostbyname(const char* name)
{
    StartBeat();
    hostent* entry = ::gethostbyname(name);
    StopBeat();
    return entry;
}

hostent* gethostbyaddr(const char* address, int length, int family)
{
    StartBeat();
    hostent* entry = ::gethostbyaddr(address, length, family);
    StopBeat();
    return entry;
}

// Dotted decimal in one buffer that the next call reuses, as Windows keeps
// it. The C library's own formats through snprintf, at ten times the cost.
char* inet_ntoa(in_addr address)
{
    static char text[sizeof "255.255.255.255"];
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
    char* end = text;
    for (int at = 0; at < 4; ++at) {
        const unsigned value = bytes[at];
        if (value >= 100)
            *end++ = static_cast<char>('0' + value / 100);
        if (value >= 10)
            *end++ = static_cast<char>('0' + value / 10 % 10);
        *end++ = static_cast<char>('0' + value % 10);
        *end++ = at < 3 ? '.' : '\0';
    }
    return text;
}

}  // namespace platform
