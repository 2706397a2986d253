// The end of the C library resolver's TCP exchanges (GNU C Library only).
//
// The resolver waits at most its time-out for each answer over UDP
// ("timeout" in resolv.conf or RES_OPTIONS; any value up to 0 it takes as
// one second). An answer that comes back truncated makes it ask again over
// TCP, and there it connects, writes and reads with no time-out at all: a
// server that never completes the connection, or takes it and never
// answers, holds the lookup for ever. This bound gives each TCP exchange
// one time-out too.
//
// How: while a lookup runs, a watcher thread looks ten times a second at
// the resolver's TCP socket, which the resolver keeps in its state
// (_vcsock; -1 while it has none). It copies the descriptor (dup) and
// checks the copy: a TCP socket, and its number still in _vcsock after the
// copy was made. Once the same socket (by its inode) has been seen for the
// time-out, the watcher shuts the copy down for receiving. That ends the
// socket itself: a connect not yet made is abandoned and a blocked read
// finds the end of the stream, so the resolver's call returns at once; the
// resolver gives that server up, closes the socket and goes on to the next,
// and once none is left the lookup fails with TRY_AGAIN, as after a UDP
// time-out. The clock starts when the watcher first sees the socket, never
// before it was opened, so an exchange is cut no earlier than one time-out
// after its socket was opened, and no later than a tenth of a second after
// that (plus the time the system takes to run the watcher): an answer that
// comes within the time-out is always received.
//
// Why this is sound:
// - Nothing is interrupted. The watcher sends no signal; it is created with
//   every signal blocked, so none meant for the process lands on it; the
//   thread that resolves runs undisturbed, and so does every name service
//   module it calls (files, dns, or a client that waits for its daemon,
//   as sssd's and the C library's nscd client do).
// - Only the resolver's socket is touched. Its number is read without a
//   lock while the resolver may be closing it and something else may take
//   the number; so the watcher acts only on its copy, which holds on to
//   whatever file it was made from: whatever happens to the number
//   afterwards, a shutdown reaches that file and no other. The copy is
//   checked to be a TCP socket whose number was in _vcsock both before and
//   after the copy was made. A socket of another's that took the number in
//   the moment between the resolver's close and its clearing _vcsock
//   could pass that check once, but it would have to pass it again a whole
//   time-out later with the same inode, while _vcsock can name the number
//   again only once the resolver has reopened it, which that socket,
//   still holding the number, prevents. Before the resolver has loaded its
//   configuration (RES_INIT), the state's zeroes would name descriptor 0,
//   so nothing is looked at.
// - The resolver's state is only read, and each field read is a single
//   aligned word, read atomically. The time-out is read after the copy of
//   the socket was made: the resolver loads it before it opens the socket,
//   and the opening, seen by the watcher through the copy, orders the two.
// - The resolver always expects a connection to fail, and handles it.
//   After a read that ends this way it reports the error number it last
//   saw, which is not ETIMEDOUT, so the dns service reports NOTFOUND where
//   a UDP time-out reports UNAVAIL (both are TRY_AGAIN to the program):
//   no error number can be handed to another thread, so this difference
//   stays. Should the error it last saw be a reset connection, it asks the
//   same server once more, and that exchange has a time-out of its own.
// - Only receiving is shut down, so a write the resolver makes afterwards
//   still succeeds instead of raising SIGPIPE; its next read ends the
//   exchange.
// - The copy costs one descriptor for a few microseconds each tenth of a
//   second while a TCP exchange runs, when the resolver is waiting on it.
//
// What it cannot do: it needs a thread and a free descriptor. Where the
// thread cannot be made (no memory for its stack, a limit on processes) or
// the resolver's socket took the last descriptor the process may have, a
// TCP exchange takes as long as the C library alone lets it.
// - The watcher is woken the moment the lookup returns, and joined: it
//   never outlives the call.
//
// Every call the watcher makes goes through syscall(): the loader binds
// each C library function a program imports at start (immediate binding),
// some 900 instructions each whether it is called or not, and these are
// called only while a TCP exchange runs. What is handed to the kernel is
// laid out as it expects on every architecture: statx's record is the same
// everywhere, and a time is the kernel's own old timespec, which is what
// these two calls take on every one.
#include "platform/linux/tcp_exchange_bound.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <linux/time_types.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

constexpr long long kNanosecondsPerSecond = 1000000000;
constexpr long long kBeat = kNanosecondsPerSecond / 10;

long long Now()
{
    __kernel_old_timespec now{};
    syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

// The resolver's time-out for one answer, as it reads it itself.
long long TimeOut(res_state resolver)
{
    const int seconds = __atomic_load_n(&resolver->retrans, __ATOMIC_RELAXED);
    return std::max(seconds, 1) * kNanosecondsPerSecond;
}

int SocketOption(int descriptor, int option)
{
    int value = -1;
    socklen_t size = sizeof value;
    if (syscall(SYS_getsockopt, descriptor, SOL_SOCKET, option, &value, &size) != 0)
        return -1;
    return value;
}

// The resolver's TCP socket as it is now: a copy of its descriptor and
// the socket's inode.
struct Sighting {
    int copy = -1;
    unsigned long long inode = 0;
};

Sighting LookAtResolverSocket(res_state resolver)
{
    if ((__atomic_load_n(&resolver->options, __ATOMIC_RELAXED) & RES_INIT) == 0)
        return {};
    const int number = __atomic_load_n(&resolver->_vcsock, __ATOMIC_RELAXED);
    if (number < 0)
        return {};
    Sighting sighting;
    sighting.copy = static_cast<int>(syscall(SYS_fcntl, number, F_DUPFD_CLOEXEC, 0));
    if (sighting.copy < 0)
        return {};
    struct statx status {};
    const int domain = SocketOption(sighting.copy, SO_DOMAIN);
    const bool resolverSocket =
        syscall(SYS_statx, sighting.copy, "", AT_EMPTY_PATH, STATX_INO, &status) == 0 &&
        (domain == AF_INET || domain == AF_INET6) &&
        SocketOption(sighting.copy, SO_PROTOCOL) == IPPROTO_TCP &&
        __atomic_load_n(&resolver->_vcsock, __ATOMIC_RELAXED) == number;
    if (!resolverSocket) {
        syscall(SYS_close, sighting.copy);
        return {};
    }
    sighting.inode = status.stx_ino;
    return sighting;
}

}  // namespace

TcpExchangeBound::TcpExchangeBound() : resolver_(&_res)
{
    // The thread starts with the signal mask of the one that creates it.
    sigset_t every;
    std::memset(&every, 0xFF, sizeof every);
    sigset_t saved;
    pthread_sigmask(SIG_SETMASK, &every, &saved);
    // Without a watcher the lookup runs as the C library alone runs it.
    watching_ = pthread_create(&watcher_, nullptr, Watch, this) == 0;
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

TcpExchangeBound::~TcpExchangeBound()
{
    if (!watching_)
        return;
    __atomic_store_n(&done_, 1, __ATOMIC_RELEASE);
    syscall(SYS_futex, &done_, FUTEX_WAKE_PRIVATE, 1);
    pthread_join(watcher_, nullptr);
}

void* TcpExchangeBound::Watch(void* bound)
{
    static_cast<TcpExchangeBound*>(bound)->WatchUntilDone();
    return nullptr;
}

void TcpExchangeBound::WatchUntilDone()
{
    bool seen = false;
    unsigned long long watchedInode = 0;
    long long deadline = 0;
    long long wait = kBeat;
    while (__atomic_load_n(&done_, __ATOMIC_ACQUIRE) == 0) {
        const __kernel_old_timespec pause{
            static_cast<__kernel_old_time_t>(wait / kNanosecondsPerSecond),
            static_cast<long>(wait % kNanosecondsPerSecond)};
        // Returns at once once done_ is 1, and when woken for it.
        syscall(SYS_futex, &done_, FUTEX_WAIT_PRIVATE, 0, &pause, nullptr, 0);
        if (__atomic_load_n(&done_, __ATOMIC_ACQUIRE) != 0)
            break;

        wait = kBeat;
        const Sighting sighting = LookAtResolverSocket(resolver_);
        if (sighting.copy < 0) {
            seen = false;
            continue;
        }
        const long long now = Now();
        if (!seen || sighting.inode != watchedInode) {
            seen = true;
            watchedInode = sighting.inode;
            deadline = now + TimeOut(resolver_);
        } else if (now >= deadline) {
            syscall(SYS_shutdown, sighting.copy, SHUT_RD);
            seen = false;
        }
        if (seen)
            wait = std::clamp(deadline - now, 1LL, kBeat);
        syscall(SYS_close, sighting.copy);
    }
}

}  // namespace platform
