// gethostbyname and gethostbyaddr on Linux: the C library's own, so the
// hosts file, DNS and every name service that nsswitch.conf configures
// apply, as for any program here; with one addition, an end.
//
// The C library's resolver waits at most its time-out (resolv.conf's
// "timeout", or RES_OPTIONS) for each answer over UDP. An answer that comes
// back truncated makes it ask again over TCP, and there it connects, writes
// and reads with no time-out at all, and reads again when a signal
// interrupts it: a server that takes the connection and never answers would
// hold the lookup for ever. Windows' resolver ends its own calls; this layer
// ends these, giving each TCP exchange one resolver time-out.
//
// While a lookup runs, a timer raises SIGALRM ten times per time-out. The
// handler looks at the resolver's own TCP socket (_vcsock in its state,
// -1 while it has none); once the same socket has been open for ten beats,
// it gives it send and receive time-outs of a microsecond. The handler is
// installed with SA_RESTART, so the call the beat interrupted starts again,
// and a connect, write or read on that socket now fails at once: the
// resolver gives that server up, closes the socket itself and goes on to
// the next; when none is left the lookup fails with TRY_AGAIN, as after a
// UDP time-out. A TCP exchange thus ends between 0.9 and 1 time-out after it
// began, and one answered sooner is never touched; every other call the
// beat interrupts just goes on (a wait for a UDP answer with the time it had
// left).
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

constexpr int kBeatsPerTimeOut = 10;

// Set before the timer starts; afterwards only the handler touches them.
res_state resolver;
ino_t watchedSocket;
int beatsWatched;

void OnBeat(int /*signal*/)
{
    const int savedErrno = errno;
    const int socket = resolver->_vcsock;
    struct stat status {};
    if (socket < 0 || fstat(socket, &status) != 0) {
        beatsWatched = 0;
    } else if (beatsWatched == 0 || status.st_ino != watchedSocket) {
        watchedSocket = status.st_ino;
        beatsWatched = 1;
    } else if (++beatsWatched >= kBeatsPerTimeOut) {
        const timeval now{0, 1};  // zero would mean never
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &now, sizeof now);
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &now, sizeof now);
    }
    errno = savedErrno;
}

void StartBeat()
{
    res_init();  // resolv.conf and RES_OPTIONS, which the lookup reads anyway
    resolver = &_res;
    beatsWatched = 0;
    const long timeOut = resolver->retrans > 0 ? resolver->retrans : RES_TIMEOUT;
    const long beat = timeOut * 1000000 / kBeatsPerTimeOut;

    struct sigaction action {};
    action.sa_handler = OnBeat;
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarm, nullptr);  // a parent may have blocked it

    const timeval every{beat / 1000000, beat % 1000000};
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

}  // namespace platform
