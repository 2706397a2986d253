// The end of the C library resolver's TCP exchanges (GNU C Library only).
//
// The resolver waits at most its time-out for each answer over UDP
// ("timeout" in resolv.conf or RES_OPTIONS; any value up to 0 it takes as
// one second). An answer that comes back truncated makes it ask again over
// TCP, and there it connects, writes and reads with no time-out at all: a
// server that never completes the connection, or takes it and never
// answers, holds the lookup for ever. This bound ends a TCP exchange once
// nothing has arrived on it for the time-out, as the resolver ends a UDP
// one, and any exchange that lasts kLongestExchange.
//
// How: while a lookup runs, a watcher thread looks at the resolver's TCP
// socket every kLookInterval. The resolver keeps the socket in its state
// (_vcsock; -1 while it has none). The watcher copies the descriptor and
// checks the copy: a TCP socket, and its number still in _vcsock after the
// copy was made. It follows that socket by its inode and reads how many
// bytes have arrived on it (TCP_INFO). Once nothing more has arrived for
// the time-out, counted from when it first saw the socket or last saw the
// count grow, it shuts the copy down for receiving. That ends the socket
// itself: a connect not yet made is abandoned and a blocked read finds the
// end of the stream, so the resolver's call returns at once; the resolver
// gives that server up, closes the socket and goes on to the next, and
// once none is left the lookup fails with TRY_AGAIN, as after a UDP
// time-out. Between looks the watcher waits in poll() on an eventfd, which
// the end of the lookup makes readable.
//
// Why this is sound:
// - An answer in time is received. Both clocks start when the watcher
//   first sees the socket, never before it was opened, and the count is
//   seen to grow no earlier than the bytes arrived: so an exchange is cut
//   no earlier than one time-out of silence, and no later than one look
//   after that (where the kernel counts the bytes: see BytesReceived).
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
// - The lookup is never short of a descriptor for the watcher's sake. The
//   eventfd holds one while the lookup runs, and where it took the last one
//   the process may open, nothing is watched. The copy holds another for a
//   few microseconds each look while a TCP exchange runs, when the
//   resolver is waiting on it.
// - The watcher never outlives the lookup: it is woken the moment the
//   lookup returns, and joined. Where it cannot start, or the kernel
//   refuses a call it needs, the lookup runs as the C library alone runs
//   it, and the watcher never spins. doc/design.md says where it runs, the
//   system calls it adds, and where it stops.
#include "platform/linux/tcp_exchange_bound.h"

#include <fcntl.h>
#include <link.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace platform {

namespace {

constexpr long long kNanosecondsPerSecond = 1000000000;
constexpr long long kNanosecondsPerMillisecond = 1000000;
// How often the watcher looks: so an exchange is cut within a tenth of a
// second of its time-out.
constexpr long long kLookInterval = kNanosecondsPerSecond / 10;
// A server that keeps an exchange alive with a byte now and then is cut
// after the largest time-out the C library accepts (30 s): no real answer,
// however slow its link, takes that long.
constexpr long long kLongestExchange = RES_MAXRETRANS * kNanosecondsPerSecond;
// The watcher's own part of its stack: many times what its frames and the
// C library's start and end of a thread take.
constexpr std::size_t kWatcherStack = 64 * 1024;
// What the C library keeps on a thread's stack besides the modules'
// thread-local storage, unless a tunable raises it: its reserve for
// modules loaded later (some 2 KiB, some 5 KiB at most) and the thread's
// descriptor (some 2 KiB).
constexpr std::size_t kLibraryReserve = 16 * 1024;
// The largest reserve counted: a value past it ("-1") wraps the C
// library's own sum round to less than its usual reserve, and a stack of
// that size could not be had.
constexpr unsigned long long kLargestReserve = SIZE_MAX / 4;

// A field of the resolver's state as it is now, which the thread that
// resolves may be writing.
template <typename Field>
Field ReadNow(Field& field)
{
    // A lock would be one the resolver never takes: the read is atomic
    // only where it needs none.
    static_assert(std::atomic_ref<Field>::is_always_lock_free);
    return std::atomic_ref<Field>(field).load(std::memory_order_relaxed);
}

// False where the kernel refuses to tell the time.
bool Now(long long* now)
{
    timespec time{};
    if (clock_gettime(CLOCK_MONOTONIC, &time) != 0)
        return false;
    *now = static_cast<long long>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
    return true;
}

enum class Waited { Woken, TimeUp, Refused };

// Waits WAIT nanoseconds at most, rounded up to whole milliseconds, or
// until WAKE_UP is readable. Refused where it returned before half its
// time without being woken, or the clock is refused: waiting again would
// spin, so the watcher must end.
Waited Wait(int wakeUp, long long wait)
{
    long long before = 0;
    long long after = 0;
    if (!Now(&before))
        return Waited::Refused;
    pollfd waking{wakeUp, POLLIN, 0};
    const auto milliseconds = static_cast<int>((wait + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond);
    if (poll(&waking, 1, milliseconds) > 0)
        return Waited::Woken;
    return Now(&after) && after - before >= wait / 2 ? Waited::TimeUp : Waited::Refused;
}

// The resolver's time-out for one answer, as it reads it itself.
long long TimeOut(res_state resolver)
{
    const int seconds = ReadNow(resolver->retrans);
    return std::max(seconds, 1) * kNanosecondsPerSecond;
}

int SocketOption(int descriptor, int option)
{
    int value = -1;
    socklen_t size = sizeof value;
    if (getsockopt(descriptor, SOL_SOCKET, option, &value, &size) != 0)
        return -1;
    return value;
}

// How many bytes have arrived on a TCP socket, in the kernel's record,
// which the C library's headers do not describe this far; 0 where the
// record ends before the count (doc/design.md, "Where it stops").
bool BytesReceived(int descriptor, unsigned long long* received)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    *received = info.tcpi_bytes_received;
    return true;
}

// A socket's inode, asked as the C library asks a file's status, and with
// fstatat where a sandbox refuses fstat's system call (doc/design.md,
// "Where it runs").
bool SocketInode(int descriptor, ino_t* inode)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0 && fstatat(descriptor, "", &status, AT_EMPTY_PATH) != 0)
        return false;
    *inode = status.st_ino;
    return true;
}

// A copy of a descriptor (-1 where none could be made), closed when it
// goes: the watcher acts on the copy alone.
class DescriptorCopy {
public:
    explicit DescriptorCopy(int number) : copy_(number >= 0 ? fcntl(number, F_DUPFD_CLOEXEC, 0) : -1) {}
    ~DescriptorCopy()
    {
        if (copy_ >= 0)
            close(copy_);
    }
    DescriptorCopy(const DescriptorCopy&) = delete;
    DescriptorCopy& operator=(const DescriptorCopy&) = delete;
    int number() const { return copy_; }

private:
    int copy_;
};

// The number of the resolver's TCP socket, or -1 while it has none.
int ResolverSocketNumber(res_state resolver)
{
    if ((ReadNow(resolver->options) & RES_INIT) == 0)
        return -1;
    return ReadNow(resolver->_vcsock);
}

// The resolver's TCP socket as its copy shows it: its inode and the bytes
// it has received. None where the copy is not of a TCP socket whose number
// the resolver still holds; Blind where the kernel refused to tell these of
// a socket it has: the watcher cannot go on.
struct Sighting {
    enum { None, Seen, Blind } what = None;
    ino_t inode = 0;
    unsigned long long received = 0;
};

Sighting LookAtResolverSocket(res_state resolver, int number, const DescriptorCopy& copy)
{
    if (copy.number() < 0)
        return {};
    const int domain = SocketOption(copy.number(), SO_DOMAIN);
    const bool resolverSocket = (domain == AF_INET || domain == AF_INET6) &&
                                SocketOption(copy.number(), SO_PROTOCOL) == IPPROTO_TCP &&
                                ResolverSocketNumber(resolver) == number;
    if (!resolverSocket)
        return {};
    Sighting sighting;
    const bool seen = SocketInode(copy.number(), &sighting.inode) &&
                      BytesReceived(copy.number(), &sighting.received);
    sighting.what = seen ? Sighting::Seen : Sighting::Blind;
    return sighting;
}

// One exchange as the watcher has followed it: when it first saw the
// socket, and since when it has seen no more bytes arrive.
struct Exchange {
    bool followed = false;
    ino_t inode = 0;
    unsigned long long received = 0;
    long long firstSeen = 0;
    long long silentSince = 0;
};

// An eventfd for the end of the lookup, or -1 where there is none or it
// took the last descriptor the process may open: the lookup needs that.
int OpenWakeUp()
{
    const int wakeUp = eventfd(0, EFD_CLOEXEC);
    if (wakeUp < 0)
        return -1;
    const int spare = fcntl(wakeUp, F_DUPFD_CLOEXEC, 0);
    if (spare < 0) {
        close(wakeUp);
        return -1;
    }
    close(spare);
    return wakeUp;
}

// The thread-local storage of the loaded modules, as the C library lays
// it out: each block after the others, at its alignment, which can leave
// up to that alignment unused before it.
struct ThreadStorageSize {
    std::size_t blocks = 0;
    std::size_t largestAlignment = 1;
};

// Adds the thread-local storage that a loaded module declares (its PT_TLS
// segment, rounded up to its alignment, and the alignment once more for
// the space before it) to the ThreadStorageSize at TOTAL.
int AddThreadStorage(dl_phdr_info* module, std::size_t /*size*/, void* total)
{
    auto& storage = *static_cast<ThreadStorageSize*>(total);
    for (ElfW(Half) index = 0; index < module->dlpi_phnum; ++index) {
        const ElfW(Phdr)& segment = module->dlpi_phdr[index];
        if (segment.p_type == PT_TLS) {
            const std::size_t alignment = std::max<std::size_t>(segment.p_align, 1);
            storage.blocks += (segment.p_memsz + alignment - 1) / alignment * alignment + alignment;
            storage.largestAlignment = std::max(storage.largestAlignment, alignment);
        }
    }
    return 0;
}

// The reserve for modules loaded later that GLIBC_TUNABLES asks of the C
// library beyond its own (glibc.rtld.optional_static_tls), which no module
// declares: "NAME=VALUE:NAME=VALUE...". Read as the C library reads it
// (blanks, a sign, 0x for hexadecimal, 0 for octal), in every
// GLIBC_TUNABLES of the environment, since it reads each (getenv finds the
// first alone); the largest where it is named twice, of those up to
// kLargestReserve. Counting more than the C library keeps only costs
// address space; counting less could leave the watcher no stack.
unsigned long long ReserveIn(std::string_view tunables)
{
    constexpr std::string_view kName = "glibc.rtld.optional_static_tls=";
    unsigned long long reserve = 0;
    while (!tunables.empty()) {
        const std::string_view tunable = tunables.substr(0, tunables.find(':'));
        if (tunable.substr(0, kName.size()) == kName) {
            const unsigned long long asked = std::strtoull(tunable.data() + kName.size(), nullptr, 0);
            if (asked <= kLargestReserve)
                reserve = std::max(reserve, asked);
        }
        tunables.remove_prefix(std::min(tunable.size() + 1, tunables.size()));
    }
    return reserve;
}

std::size_t ReserveAskedFor()
{
    constexpr std::string_view kVariable = "GLIBC_TUNABLES=";
    unsigned long long reserve = 0;
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        const std::string_view entry = *variable;
        if (entry.substr(0, kVariable.size()) == kVariable)
            reserve = std::max(reserve, ReserveIn(entry.substr(kVariable.size())));
    }
    return static_cast<std::size_t>(reserve);
}

// The thread's own storage, which the C library places on its stack: every
// loaded module's thread-local storage, aligned, the reserve asked for, and
// the C library's own. Where it lies costs up to four of the largest
// alignment more: the C library rounds the storage's total up to it, and
// again with its descriptor, the stack's size down to it, and the
// storage's place within the stack down to it, from wherever the stack
// was mapped.
std::size_t ThreadStorage()
{
    ThreadStorageSize modules;
    dl_iterate_phdr(AddThreadStorage, &modules);
    return modules.blocks + 4 * modules.largestAlignment + kLibraryReserve + ReserveAskedFor();
}

// Starts WATCH with every signal blocked, since a thread starts with the
// signal mask of the one that creates it; where the signals cannot be
// blocked, no thread is started, since signals meant for the process
// could land on it. Its stack holds the thread's own storage and
// kWatcherStack, doubled while the C library refuses it (EINVAL): why it
// is sized so is doc/design.md's "Where it runs".
bool StartThread(pthread_t* thread, void* (*watch)(void*), void* argument)
{
    sigset_t every;
    sigfillset(&every);
    sigset_t saved;
    if (pthread_sigmask(SIG_SETMASK, &every, &saved) != 0)
        return false;
    pthread_attr_t attributes;
    int failure = pthread_attr_init(&attributes);
    if (failure == 0) {
        failure = EINVAL;
        for (std::size_t size = kWatcherStack + ThreadStorage(); failure == EINVAL && size < SIZE_MAX / 2; size *= 2) {
            failure = pthread_attr_setstacksize(&attributes, size);
            if (failure == 0)
                failure = pthread_create(thread, &attributes, watch, argument);
        }
        pthread_attr_destroy(&attributes);
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return failure == 0;
}

}  // namespace

TcpExchangeBound::TcpExchangeBound() : resolver_(&_res), wakeUp_(OpenWakeUp())
{
    // Without a watcher the lookup runs as the C library alone runs it.
    watching_ = wakeUp_ >= 0 && StartThread(&watcher_, Watch, this);
}

TcpExchangeBound::~TcpExchangeBound()
{
    if (watching_) {
        // Should the wake-up not be written, the watcher sees done_ at its
        // next look.
        done_.store(true, std::memory_order_release);
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeUp_, &one, sizeof one);
        pthread_join(watcher_, nullptr);
    }
    if (wakeUp_ >= 0)
        close(wakeUp_);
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
    long long wait = kLookInterval;
    while (Wait(wakeUp_, wait) == Waited::TimeUp && !done_.load(std::memory_order_acquire)) {
        wait = kLookInterval;
        const int number = ResolverSocketNumber(resolver_);
        const DescriptorCopy copy(number);
        const Sighting sighting = LookAtResolverSocket(resolver_, number, copy);
        if (sighting.what == Sighting::None) {
            exchange.followed = false;
            continue;
        }
        long long now = 0;
        if (sighting.what == Sighting::Blind || !Now(&now))
            return;
        if (!exchange.followed || sighting.inode != exchange.inode) {
            exchange = {true, sighting.inode, sighting.received, now, now};
        } else if (sighting.received != exchange.received) {
            exchange.received = sighting.received;
            exchange.silentSince = now;
        }
        const long long deadline =
            std::min(exchange.silentSince + TimeOut(resolver_), exchange.firstSeen + kLongestExchange);
        if (now >= deadline) {
            shutdown(copy.number(), SHUT_RD);
            exchange.followed = false;
        } else {
            wait = std::clamp(deadline - now, 1LL, kLookInterval);
        }
    }
}

}  // namespace platform
