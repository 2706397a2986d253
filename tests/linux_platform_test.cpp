// The Linux sockets layer and process services, as the real tool uses them.
#include "platform/console.h"
#include "platform/framework.h"
#include "platform/sockets.h"
#include "tests/thread_stack.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <poll.h>
#include <resolv.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if TEMBREL_BOUND_TCP_EXCHANGES
#include "platform/linux/tcp_exchange_bound.h"
#endif
#if TEMBREL_SECCOMP_FILTERS
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>
#endif

namespace {

// The open-file limit that getrlimit gives the tool, where a test scripts
// one; the machine's own otherwise.
std::optional<rlim_t> scriptedOpenFileLimit;

// Where a test sets it, the bound's waits between looks (a poll of one
// descriptor for at most a tenth of a second, which nothing else here
// makes) last a minute: a bound that does not wake its watcher when the
// lookup ends then holds up the end for that minute.
std::atomic<bool> watcherWaitsStretched{false};
// How many such waits the bound has made: a watcher that spins makes
// thousands a second, one that waits out its beats ten.
std::atomic<long> watcherWaits{0};

// Thread-local storage as much as a preloaded library may bring, which the
// C library places on every thread's stack: a 64 KiB stack asked for
// blindly keeps only a few KiB beside it.
[[gnu::used]] thread_local char heavyStorage[56000];

// How much stack the last thread started had below its first frame.
std::atomic<std::size_t> lastThreadsStackLeft{0};

struct ThreadStart {
    void* (*routine)(void*);
    void* argument;
};

void* MeasureStackThenRun(void* start)
{
    const ThreadStart begun = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    lastThreadsStackLeft = StackLeftBelowThisFrame();
    return begun.routine(begun.argument);
}

}  // namespace

// This program's own pthread_create, to which the bound's call resolves at
// link time: it measures each new thread's stack, and creates threads with
// the C library's.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) noexcept
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto systemCreate = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return systemCreate(thread, attributes, MeasureStackThenRun, new ThreadStart{routine, argument});
}

// This program's own poll, to which the bound's call resolves at link
// time; it waits with the C library's.
extern "C" int poll(pollfd* descriptors, nfds_t count, int timeout)
{
    using Poll = int (*)(pollfd*, nfds_t, int);
    static const auto systemPoll = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    if (count == 1 && timeout > 0 && timeout <= 100) {
        ++watcherWaits;
        if (watcherWaitsStretched)
            timeout = 60 * 1000;
    }
    return systemPoll(descriptors, count, timeout);
}

// This program's own getrlimit, to which the tool's call resolves at link
// time: so the tool can be shown a limit higher than this machine lets
// even root set.
extern "C" int getrlimit(__rlimit_resource_t resource, rlimit* limit) noexcept
{
    if (resource == RLIMIT_NOFILE && scriptedOpenFileLimit) {
        limit->rlim_cur = limit->rlim_max = *scriptedOpenFileLimit;
        return 0;
    }
    return prlimit(0, static_cast<__rlimit_resource>(resource), nullptr, limit);
}

namespace {

TEST(LinuxSocketsLayer, StartsAtVersion22AndTellsWhatItIs)
{
    WSADATA data{};
    ASSERT_EQ(platform::WSAStartup(0x0202, &data), 0);
    EXPECT_EQ(data.wVersion, 0x0202);
    EXPECT_EQ(data.wHighVersion, 0x0202);
    EXPECT_EQ(data.iMaxUdpDg, 65507);
    EXPECT_EQ(std::string(data.szDescription),
              std::string("Tembrel sockets layer on GNU C Library ") + gnu_get_libc_version());
    EXPECT_EQ(std::string(data.szSystemStatus), "Running");
    EXPECT_EQ(platform::WSACleanup(), 0);
}

TEST(LinuxSocketsLayer, RefusesVersionsItDoesNotSpeak)
{
    for (const WORD version : {0x0000, 0x0101, 0x0002, 0x0302}) {
        SCOPED_TRACE(version);
        WSADATA data{};
        EXPECT_EQ(platform::WSAStartup(version, &data), WSAVERNOTSUPPORTED);
    }
}

// The record's count is 16 bits wide: every larger limit, and none at all,
// shows as 65535, never as what is left of it.
TEST(LinuxSocketsLayer, CountsSocketsByTheSoftLimitOnOpenFilesUpTo65535)
{
    const struct {
        rlim_t limit;
        unsigned short sockets;
    } cases[] = {
        {0, 0},           {64, 64},           {65534, 65534},         {65535, 65535},
        {65536, 65535},   {131071, 65535},    {1048576, 65535},       {RLIM_INFINITY, 65535},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.limit);
        scriptedOpenFileLimit = testCase.limit;
        WSADATA data{};
        ASSERT_EQ(platform::WSAStartup(0x0202, &data), 0);
        EXPECT_EQ(data.iMaxSockets, testCase.sockets);
    }
    scriptedOpenFileLimit.reset();
}

// The same through the kernel, at every limit this machine lets the test
// set; one above its hard limit, where even root may not raise that, is
// left out, with a line that says so.
TEST(LinuxSocketsLayer, CountsSocketsByTheMachinesOwnLimitOnOpenFiles)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    for (const rlim_t limit : {rlim_t{64}, saved.rlim_max, rlim_t{65535}, rlim_t{65536}, rlim_t{1048576}}) {
        SCOPED_TRACE(limit);
        const rlimit trial{limit, std::max(limit, saved.rlim_max)};
        if (setrlimit(RLIMIT_NOFILE, &trial) != 0) {
            std::cout << "left out: a limit of " << limit << " open files, above the hard limit of "
                      << saved.rlim_max << " that this machine lets the test raise\n";
            continue;
        }
        WSADATA data{};
        ASSERT_EQ(platform::WSAStartup(0x0202, &data), 0);
        EXPECT_EQ(data.iMaxSockets, std::min<rlim_t>(limit, 65535));
    }
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
}

TEST(LinuxSocketsLayer, TranslatesResolverErrorsIntoTheLayersNumbers)
{
    const struct {
        int resolverError;
        int socketsError;
    } cases[] = {
        {HOST_NOT_FOUND, 11001}, {TRY_AGAIN, 11002}, {NO_RECOVERY, 11003},
        {NO_DATA, 11004},        {NETDB_INTERNAL, 11003}, {NETDB_SUCCESS, 11003},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.resolverError);
        h_errno = testCase.resolverError;
        EXPECT_EQ(platform::WSAGetLastError(), testCase.socketsError);
    }
}

TEST(LinuxProcessServices, GiveTheProgramsHandleAndItsCommandLine)
{
    EXPECT_NE(platform::GetModuleHandleA(nullptr), nullptr);
    char program[] = "tembrel";
    char name[] = "multi.tembrel.test";
    char empty[] = "";
    char* arguments[] = {program, name, empty, nullptr};
    platform::KeepCommandLine(3, arguments);
    name[0] = 'X';  // a copy is kept, not main's own arguments
    EXPECT_STREQ(platform::GetCommandLineA(), "tembrel multi.tembrel.test ");
    EXPECT_EQ(platform::GetCommandLineA(), platform::GetCommandLineA());
}

// The address parser is the C library's own: the manual page says what
// the GNU C Library's takes, a short form and any white space after an
// address included.
TEST(LinuxSocketsLayer, TakesAnAddressUpToAnyWhiteSpace)
{
    const struct {
        const char* text;
        const char* address;  // nullptr: not an address
    } cases[] = {
        {"10.1", "10.0.0.1"},
        {"1.2.3.4 and more", "1.2.3.4"},
        {"1.2.3.4\tmore", "1.2.3.4"},
        {"1.2.3.4\nmore", "1.2.3.4"},
        {"1.2.3.4\vmore", "1.2.3.4"},
        {"1.2.3.4\fmore", "1.2.3.4"},
        {"1.2.3.4\rmore", "1.2.3.4"},
        {"1.2.3.4x", nullptr},
        {" 1.2.3.4", nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        in_addr expected{INADDR_NONE};
        if (testCase.address != nullptr) {
            ASSERT_EQ(inet_pton(AF_INET, testCase.address, &expected), 1);
        }
        EXPECT_EQ(platform::inet_addr(testCase.text), expected.s_addr);
    }
}

// A pipe that a parent made non-blocking fills up; the stream waits for
// its reader rather than losing what does not fit yet.
TEST(LinuxConsole, WaitsForANonBlockingPipeAndFailsOnceItsReaderHasGone)
{
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    const std::string text(1 << 20, 'x');  // sixteen times what the pipe holds
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        char chunk[65536];
        ssize_t count;
        while ((count = read(ends[0], chunk, sizeof chunk)) > 0)
            received.append(chunk, static_cast<std::size_t>(count));
    });
    platform::ConsoleStream stream{ends[1], false};
    platform::WriteConsoleStream(stream, text.data(), text.size());
    close(ends[1]);
    reader.join();
    EXPECT_FALSE(stream.failed);
    EXPECT_EQ(received.size(), text.size());

    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    stream = {ends[1], false};
    platform::WriteConsoleStream(stream, "gone\n", 5);
    EXPECT_TRUE(stream.failed);
    close(ends[1]);
}

#if TEMBREL_BOUND_TCP_EXCHANGES

// A DNS server over TCP on 127.0.0.1, on a port of its own, for the
// resolver of the test's thread alone: the machine's name servers are
// never asked.
class TcpNameServer {
public:
    enum class Behaviour { AnswerAfterHalfASecond, AnswerAfterTwoSeconds, NeverAnswer, NeverAccept };

    explicit TcpNameServer(Behaviour behaviour)
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address_;
        bind(listener_, reinterpret_cast<sockaddr*>(&address_), size);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address_), &size);
        if (behaviour == Behaviour::NeverAccept) {
            // A queue of none, filled by a connection of the server's own.
            listen(listener_, 0);
            const int filler = socket(AF_INET, SOCK_STREAM, 0);
            connect(filler, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
            held_.push_back(filler);
            return;
        }
        listen(listener_, 4);
        server_ = std::thread([this, behaviour] { Serve(behaviour); });
    }

    ~TcpNameServer()
    {
        if (server_.joinable())
            server_.join();
        for (const int descriptor : held_)
            close(descriptor);
        close(listener_);
    }

    const sockaddr_in& address() const { return address_; }
    const sockaddr_in& client() const { return client_; }

    // The resolver of this thread asks this server alone, over TCP, with a
    // time-out of one second, and keeps its socket open after the answer.
    void BecomeTheOnlyNameServer() const
    {
        ASSERT_EQ(res_init(), 0);
        _res.nscount = 1;
        _res.nsaddr_list[0] = address_;
        _res.retrans = 1;
        _res.retry = 1;
        _res.options |= RES_USEVC | RES_STAYOPEN | RES_NORELOAD;
    }

private:
    void Serve(Behaviour behaviour)
    {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 30000) != 1)
            return;  // never asked: the test fails on its answer
        socklen_t size = sizeof client_;
        const int connection = accept(listener_, reinterpret_cast<sockaddr*>(&client_), &size);
        held_.push_back(connection);
        unsigned char prefix[2];
        if (recv(connection, prefix, 2, MSG_WAITALL) != 2)
            return;
        std::string message(static_cast<std::size_t>(prefix[0] << 8 | prefix[1]), '\0');
        if (recv(connection, message.data(), message.size(), MSG_WAITALL) !=
                static_cast<ssize_t>(message.size()) ||
            message.size() < HFIXEDSZ || behaviour == Behaviour::NeverAnswer)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(
            behaviour == Behaviour::AnswerAfterTwoSeconds ? 2000 : 500));
        // The question back as a response without records: NODATA.
        message[2] = static_cast<char>(message[2] | 0x80);
        message[3] = static_cast<char>(0x80);
        const std::string framed = std::string(reinterpret_cast<char*>(prefix), 2) + message;
        send(connection, framed.data(), framed.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    sockaddr_in address_{};
    sockaddr_in client_{};
    std::vector<int> held_;
    std::thread server_;
};

bool SameEndpoint(const sockaddr_in& one, const sockaddr_in& other)
{
    return one.sin_family == other.sin_family && one.sin_port == other.sin_port &&
           one.sin_addr.s_addr == other.sin_addr.s_addr;
}

// The bound watches the socket that the GNU C Library's resolver keeps in
// its state; if a release stopped keeping it there, the bound would watch
// nothing, and this fails.
TEST(GlibcResolver, KeepsItsTcpSocketToTheNameServerInItsState)
{
    const TcpNameServer server(TcpNameServer::Behaviour::AnswerAfterHalfASecond);
    server.BecomeTheOnlyNameServer();
    unsigned char answer[512];
    EXPECT_EQ(res_query("kept.tembrel.test", ns_c_in, ns_t_a, answer, sizeof answer), -1);
    EXPECT_EQ(h_errno, NO_DATA);  // answered, without records

    const int kept = _res._vcsock;
    ASSERT_GE(kept, 0);
    sockaddr_in peer{};
    sockaddr_in own{};
    socklen_t size = sizeof peer;
    ASSERT_EQ(getpeername(kept, reinterpret_cast<sockaddr*>(&peer), &size), 0);
    size = sizeof own;
    ASSERT_EQ(getsockname(kept, reinterpret_cast<sockaddr*>(&own), &size), 0);
    EXPECT_TRUE(SameEndpoint(peer, server.address()));
    EXPECT_TRUE(SameEndpoint(own, server.client()));
    res_nclose(&_res);
}

// A TCP exchange ends one time-out after its socket was opened, whether
// the connection is never made or its answer never comes; an answer inside
// the time-out is received.
TEST(TcpExchangeBound, EndsExchangesThatOutlastTheTimeOutAndNoOther)
{
    const struct {
        const char* what;
        TcpNameServer::Behaviour behaviour;
        int resolverError;
    } cases[] = {
        {"answered in half a second", TcpNameServer::Behaviour::AnswerAfterHalfASecond, NO_DATA},
        {"never answered", TcpNameServer::Behaviour::NeverAnswer, TRY_AGAIN},
        {"never connected", TcpNameServer::Behaviour::NeverAccept, TRY_AGAIN},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const TcpNameServer server(testCase.behaviour);
        server.BecomeTheOnlyNameServer();
        unsigned char answer[512];
        {
            const platform::TcpExchangeBound bound;
            EXPECT_EQ(res_query("bound.tembrel.test", ns_c_in, ns_t_a, answer, sizeof answer), -1);
        }
        EXPECT_EQ(h_errno, testCase.resolverError);
        res_nclose(&_res);
    }
}

// A socket that the resolver closes and replaces between two looks, even
// under the same number, gets a time-out of its own: three exchanges of
// half a second, one after another under one bound, are all answered.
TEST(TcpExchangeBound, GivesEachNewSocketATimeOutOfItsOwn)
{
    using Behaviour = TcpNameServer::Behaviour;
    const TcpNameServer first(Behaviour::AnswerAfterHalfASecond);
    const TcpNameServer second(Behaviour::AnswerAfterHalfASecond);
    const TcpNameServer third(Behaviour::AnswerAfterHalfASecond);
    const platform::TcpExchangeBound bound;
    for (const TcpNameServer* server : {&first, &second, &third}) {
        server->BecomeTheOnlyNameServer();
        unsigned char answer[512];
        EXPECT_EQ(res_query("again.tembrel.test", ns_c_in, ns_t_a, answer, sizeof answer), -1);
        EXPECT_EQ(h_errno, NO_DATA);
    }
    res_nclose(&_res);
}

// Before the resolver has loaded its configuration, its state's zeroes name
// descriptor 0: the watcher looks at nothing there, even where descriptor
// 0 is a TCP socket that stays silent for longer than a time-out.
TEST(TcpExchangeBound, LooksAtNothingBeforeTheResolverIsLoaded)
{
    enum Outcome { LeftAlone, ShutDown, NoSocket };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const TcpNameServer server(TcpNameServer::Behaviour::NeverAnswer);
        const int silent = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(silent, reinterpret_cast<const sockaddr*>(&server.address()), sizeof server.address()) != 0 ||
            dup2(silent, 0) != 0)
            _exit(NoSocket);
        _res.options &= ~RES_INIT;
        _res._vcsock = 0;
        _res.retrans = 1;
        {
            const platform::TcpExchangeBound bound;
            // Time for a watcher that looked at it to cut it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1600));
        }
        char byte = 0;
        _exit(recv(0, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0 ? ShutDown : LeftAlone);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), LeftAlone) << "1: the watcher shut descriptor 0 down, 2: no socket was made";
}

// The watcher's wake-up holds a descriptor while the lookup runs; where
// that would take the last one the process may open, nothing is watched,
// and the lookup has it: here a process that may open one more.
TEST(TcpExchangeBound, LeavesTheLastDescriptorToTheLookup)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The lowest free number, and a limit just above it.
        const int last = dup(0);
        close(last);
        const rlimit limit{static_cast<rlim_t>(last) + 1, static_cast<rlim_t>(last) + 1};
        if (last < 0 || setrlimit(RLIMIT_NOFILE, &limit) != 0)
            _exit(2);
        const platform::TcpExchangeBound bound;
        _exit(open("/dev/null", O_RDONLY) == last ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the descriptor was taken, 2: no limit could be set";
}

// No signal meant for the process lands on the watcher: it blocks every
// one that can be blocked.
std::atomic<pid_t> signalTakenBy;
void RecordWhoTakesIt(int /*signal*/)
{
    signalTakenBy = gettid();
}

// The lookup's thread keeps the signal mask it had; and a signal sent to
// the process while that thread blocks it, as a name service module may
// block one mid-lookup, waits for that thread: the watcher, blocking every
// signal, never takes it.
TEST(TcpExchangeBound, LeavesSignalsForTheProcessToTheLookupsThread)
{
    for (const int signal : {SIGALRM, SIGUSR1, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        signalTakenBy = 0;
        struct sigaction recording {};
        recording.sa_handler = RecordWhoTakesIt;
        struct sigaction saved {};
        sigaction(signal, &recording, &saved);
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, nullptr, &before);
        {
            const platform::TcpExchangeBound bound;
            sigset_t during;
            pthread_sigmask(SIG_BLOCK, nullptr, &during);
            for (int each = 1; each < NSIG; ++each)
                EXPECT_EQ(sigismember(&during, each), sigismember(&before, each)) << strsignal(each);
            sigset_t justThis;
            sigemptyset(&justThis);
            sigaddset(&justThis, signal);
            pthread_sigmask(SIG_BLOCK, &justThis, nullptr);
            kill(getpid(), signal);
            // Time for a watcher that took it to run its handler.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(signalTakenBy.load(), 0) << "the watcher took it";
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
        }
        EXPECT_EQ(signalTakenBy.load(), gettid());
        sigaction(signal, &saved, nullptr);
    }
}

// The watcher has 64 KiB of stack to itself beside the thread's own storage,
// however much that is (heavyStorage here), and no more than a little
// beyond: the stack takes address space that later lookups may need.
TEST(TcpExchangeBound, GivesTheWatcherItsOwnStackBesideTheThreadsStorage)
{
    lastThreadsStackLeft = 0;
    { const platform::TcpExchangeBound bound; }
    EXPECT_GE(lastThreadsStackLeft.load(), 64 * 1024);
    EXPECT_LT(lastThreadsStackLeft.load(), 1024 * 1024);
}

// The end of the lookup wakes the watcher, which ends at once: here each
// of its waits lasts a minute, and the bound, ended, must not wait one
// out. Ending at all is the point: a join that waits is ended by an alarm.
TEST(TcpExchangeBound, WakesItsWatcherWhenTheLookupEnds)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        watcherWaitsStretched = true;
        alarm(20);
        { const platform::TcpExchangeBound bound; }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the bound's end waited for the watcher's wait (ended by signal "
        << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
}

#if TEMBREL_SECCOMP_FILTERS

// A seccomp filter that makes the watcher's waits, poll with a time-out
// of at most a tenth of a second, which nothing else in the process makes,
// return at once: with ERROR, or with 0 as if their time were up. The
// process makes only its own architecture's calls.
bool RefuseShortWaitsFromNowOn(int error)
{
    constexpr unsigned kArguments = offsetof(seccomp_data, args);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_poll, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArguments + 16),  // the time-out; -1 is above it too
        BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 100, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A wait that returns at once, refused by the kernel or a sandbox, or
// claiming its time is up, ends the watching: the watcher never spins, and
// the lookup goes on as the C library alone runs it, here to an answer
// that comes a second after the time-out.
TEST(TcpExchangeBound, StopsWatchingWhereItsWaitReturnsAtOnce)
{
#if !defined(SYS_poll)
    GTEST_SKIP() << "skipped: the C library waits with ppoll here, whose time-out a filter cannot read";
#else
    enum Outcome { Answered, NotAnswered, Spun, NoFilter };
    for (const int error : {0, EINTR, EAGAIN, ENOSYS, EPERM}) {
        SCOPED_TRACE(error == 0 ? "returns 0" : strerrorname_np(error));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!RefuseShortWaitsFromNowOn(error))
                _exit(NoFilter);
            const TcpNameServer server(TcpNameServer::Behaviour::AnswerAfterTwoSeconds);
            server.BecomeTheOnlyNameServer();
            watcherWaits = 0;
            unsigned char answer[512];
            {
                const platform::TcpExchangeBound bound;
                res_query("refused.tembrel.test", ns_c_in, ns_t_a, answer, sizeof answer);
            }
            // Waiting out its beats for the two seconds would take twenty.
            if (watcherWaits > 100)
                _exit(Spun);
            _exit(h_errno == NO_DATA ? Answered : NotAnswered);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == NoFilter)
            GTEST_SKIP() << "skipped: no seccomp filter can be installed here";
        EXPECT_EQ(WEXITSTATUS(status), Answered) << "1: cut, 2: spun";
    }
#endif
}

#endif

#endif

}  // namespace
