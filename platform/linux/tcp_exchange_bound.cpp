// The end of the C library resolver's TCP exchanges (GNU C Library only).
//
// The resolver waits at most its time-out for each answer over UDP
// ("timeout" in resolv.conf or RES_OPTIONS; any value up to 0 it takes as
// one second). An answer that comes back truncated makes it ask again over
// TCP, and there it connects, writes and reads with no time-out at all: a
// server that never completes the connection, or takes it and never
// answers, holds the lookup for ever. This bound ends a TCP exchange once
// nothing has arrived on it for the time-out, as the resolver ends a UDP
// one, and any exchange after 30 s.
//
// How: while a lookup runs, a watcher thread looks ten times a second at
// the resolver's TCP socket, which the resolver keeps in its state
// (_vcsock; -1 while it has none). It copies the descriptor (dup) and
// checks the copy: a TCP socket, and its number still in _vcsock after the
// copy was made. It follows that socket by its inode and reads how many
// bytes have arrived on it (TCP_INFO). Once nothing more has arrived for
// the time-out, counted from when the watcher first saw the socket or last
// saw its count grow, or once the socket has been open for 30 s, the
// watcher shuts the copy down for receiving. That ends the socket itself:
// a connect not yet made is abandoned and a blocked read finds the end of
// the stream, so the resolver's call returns at once; the resolver gives
// that server up, closes the socket and goes on to the next, and once none
// is left the lookup fails with TRY_AGAIN, as after a UDP time-out.
// Both clocks start when the watcher first sees the socket, never before
// it was opened, and the count is seen to grow no earlier than the bytes
// arrived; so an exchange is cut no earlier than one time-out of silence,
// and no later than a tenth of a second after that (plus the time the
// system takes to run the watcher): an answer that arrives within the
// time-out, or keeps arriving, is received (where the kernel counts the
// bytes: see BytesReceived). The 30 s are the largest time-out the C
// library accepts (RES_MAXRETRANS): they end a server that keeps an
// exchange alive with a byte now and then, and no real answer takes that
// long.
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
// - The watcher asks a socket's inode the ways the C library asks a file's
//   status (file_inode.h), so a sandbox that refuses statx refuses it
//   nothing. Should the kernel refuse a call that never fails otherwise
//   (the timed wait, the clock, the inode or the TCP_INFO of a socket it
//   has), the watcher ends; should it refuse to tell a socket's kind, the
//   watcher finds nothing to cut. Either way the lookup goes on as the C
//   library alone runs it: the watcher never spins, and no call of its
//   own can end the process.
// - The watcher is woken the moment the lookup returns, and joined: it
//   never outlives the call. Its stack is small (64 KiB), so it starts
//   even in a small address space.
//
// What it cannot do: it needs a thread and a free descriptor. Where the
// thread cannot be made (a limit on processes, no memory at all) or the
// resolver's socket took the last descriptor the process may have, a TCP
// exchange takes as long as the C library alone lets it. A TCP answer that
// starts only after a whole time-out of silence is lost, as the C library
// loses such an answer over UDP.
//
// Every call the watcher makes goes through syscall(): the loader binds
// each C library function a program imports at start (immediate binding),
// some 900 instructions each whether it is called or not, and these are
// called only while a TCP exchange runs. What is handed to the kernel is
// laid out as it expects on every architecture: a time is the kernel's own
// old timespec, which is what these two calls take on every one, and
// file_inode.cpp asks for the inode with the kernel's own record.
#include "platform/linux/tcp_exchange_bound.h"

#include "platform/linux/file_inode.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <linux/tcp.h>
#include <linux/time_types.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

constexpr long long kNanosecondsPerSecond = 1000000000;
constexpr long long kBeat = kNanosecondsPerSecond / 10;
// A server that keeps an exchange alive with a byte now and then is cut
// after the largest time-out the C library accepts (30 s): no real answer,
// however slow its link, takes that long.
constexpr long long kLongestExchange = RES_MAXRETRANS * kNanosecondsPerSecond;
// The watcher's frames and the C library's start of a thread take a few
// KiB; the system's default (8 MiB) may not fit where the address space
// is limited. Where the system's least stack is larger (128 KiB on 64-bit
// ARM), that is taken.
constexpr std::size_t kWatcherStack = 64 * 1024;
constexpr std::size_t kLargestWatcherStack = 1024 * 1024;

// False where the kernel refuses to tell the time.
bool Now(long long* now)
{
    __kernel_old_timespec time{};
    if (syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &time) != 0)
        return false;
    *now = static_cast<long long>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
    return true;
}

// Waits WAIT nanoseconds at most, and not at all once *done is 1 or when
// woken for it. False where the kernel refuses the wait itself: then the
// watcher must end, or it would spin.
bool Pause(int* done, long long wait)
{
    const __kernel_old_timespec pause{static_cast<__kernel_old_time_t>(wait / kNanosecondsPerSecond),
                                      static_cast<long>(wait % kNanosecondsPerSecond)};
    return syscall(SYS_futex, done, FUTEX_WAIT_PRIVATE, 0, &pause, nullptr, 0) == 0 || errno == ETIMEDOUT ||
           errno == EAGAIN || errno == EINTR;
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

// How many bytes have arrived on a TCP socket. Where the kernel's record
// ends before the count (Linux before 4.1, or qemu-user, which passes on
// only its first word) it stays 0: silence is then counted from the
// opening, and an exchange ends one time-out after it began.
bool BytesReceived(int descriptor, unsigned long long* received)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (syscall(SYS_getsockopt, descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    *received = info.tcpi_bytes_received;
    return true;
}

// The resolver's TCP socket as it is now: a copy of its descriptor, the
// socket's inode and the bytes it has received. Blind where the kernel
// refused to tell these of a socket it has: the watcher cannot go on.
struct Sighting {
    enum { None, Seen, Blind } what = None;
    int copy = -1;
    unsigned long long inode = 0;
    unsigned long long received = 0;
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
    const int domain = SocketOption(sighting.copy, SO_DOMAIN);
    const bool resolverSocket = (domain == AF_INET || domain == AF_INET6) &&
                                SocketOption(sighting.copy, SO_PROTOCOL) == IPPROTO_TCP &&
                                __atomic_load_n(&resolver->_vcsock, __ATOMIC_RELAXED) == number;
    if (!resolverSocket) {
        syscall(SYS_close, sighting.copy);
        return {};
    }
    sighting.what = InodeOf(sighting.copy, &sighting.inode) && BytesReceived(sighting.copy, &sighting.received)
                        ? Sighting::Seen
                        : Sighting::Blind;
    return sighting;
}

// One exchange as the watcher has followed it: when its socket was first
// seen, and when bytes were last seen to have arrived on it.
struct Exchange {
    bool followed = false;
    unsigned long long inode = 0;
    unsigned long long received = 0;
    long long opened = 0;
    long long heard = 0;
};

}  // namespace

TcpExchangeBound::TcpExchangeBound() : resolver_(&_res)
{
    // A stack size is kept in the attributes themselves, so they hold
    // nothing for pthread_attr_destroy to free, and it is not imported.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    for (std::size_t size = kWatcherStack;
         pthread_attr_setstacksize(&attributes, size) != 0 && size < kLargestWatcherStack; size *= 2) {
    }
    // The thread starts with the signal mask of the one that creates it.
    sigset_t every;
    std::memset(&every, 0xFF, sizeof every);
    sigset_t saved;
    pthread_sigmask(SIG_SETMASK, &every, &saved);
    // Without a watcher the lookup runs as the C library alone runs it.
    watching_ = pthread_create(&watcher_, &attributes, Watch, this) == 0;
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

// Returns early, leaving the lookup to the C library alone, where the
// kernel refuses a call that the watching needs.
void TcpExchangeBound::WatchUntilDone()
{
    Exchange exchange;
    long long wait = kBeat;
    while (__atomic_load_n(&done_, __ATOMIC_ACQUIRE) == 0) {
        if (!Pause(&done_, wait))
            return;
        if (__atomic_load_n(&done_, __ATOMIC_ACQUIRE) != 0)
            break;

        wait = kBeat;
        const Sighting sighting = LookAtResolverSocket(resolver_);
        if (sighting.what == Sighting::None) {
            exchange.followed = false;
            continue;
        }
        long long now = 0;
        if (sighting.what == Sighting::Blind || !Now(&now)) {
            syscall(SYS_close, sighting.copy);
            return;
        }
        if (!exchange.followed || sighting.inode != exchange.inode) {
            exchange = {true, sighting.inode, sighting.received, now, now};
        } else if (sighting.received != exchange.received) {
            exchange.received = sighting.received;
            exchange.heard = now;
        }
        const long long deadline =
            std::min(exchange.heard + TimeOut(resolver_), exchange.opened + kLongestExchange);
        if (now >= deadline) {
            syscall(SYS_shutdown, sighting.copy, SHUT_RD);
            exchange.followed = false;
        } else {
            wait = std::clamp(deadline - now, 1LL, kBeat);
        }
        syscall(SYS_close, sighting.copy);
    }
}

}  // namespace platform
