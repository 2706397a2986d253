// libnss_tembrelwait.so.2: a name service for the tests ("hosts:
// tembrelwait" in nsswitch.conf, found through LD_LIBRARY_PATH) that waits
// for its answer as the clients of a name service daemon do (sssd's): it
// polls with a time-out of one second, and when a signal interrupts the
// wait it waits the whole second again. So a process that a signal
// interrupts ten times a second never gets an answer.
//
// It knows one host, wait.tembrel.test at 10.0.77.1, and tells in the
// host's one alias whether a signal interrupted its wait:
// uninterrupted.tembrel.test or interrupted.tembrel.test.
//
// Asked for signal.tembrel.test, it waits as for wait.tembrel.test, so any
// thread the program started for the lookup is running by then; then does
// what a module that waits for a signal of its own does (a timer's, say):
// it blocks SIGUSR1 in the calling thread, sends it to the process, and
// collects it. The kernel hands a signal sent to the process to a thread
// that does not block it: were there such a thread in the process, the
// signal's default action would end the process. It answers as for
// wait.tembrel.test.
#include <netdb.h>
#include <netinet/in.h>
#include <nss.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kName[] = "wait.tembrel.test";
constexpr char kSignalName[] = "signal.tembrel.test";
constexpr unsigned char kAddress[] = {10, 0, 77, 1};
constexpr int kWaitMilliseconds = 1000;

// Returns whether a signal interrupted the wait.
bool WaitAsADaemonsClientDoes()
{
    bool interrupted = false;
    while (poll(nullptr, 0, kWaitMilliseconds) < 0 && errno == EINTR)
        interrupted = true;
    return interrupted;
}

void SendAndCollectASignalOfItsOwn()
{
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, SIGUSR1);
    sigset_t saved;
    pthread_sigmask(SIG_BLOCK, &own, &saved);
    kill(getpid(), SIGUSR1);
    const timespec atOnce{};
    sigtimedwait(&own, nullptr, &atOnce);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

// The host's entry, its texts and lists laid out in BUFFER.
nss_status FillEntry(bool interrupted, hostent* entry, char* buffer, std::size_t length,
                     int* error, int* hostError)
{
    const char* alias = interrupted ? "interrupted.tembrel.test" : "uninterrupted.tembrel.test";
    struct Layout {
        char* aliases[2];
        char* addresses[2];
        char address[sizeof kAddress];
        char name[sizeof kName];
        char alias[sizeof "uninterrupted.tembrel.test"];
    };
    if (length < sizeof(Layout) + alignof(Layout)) {
        *error = ERANGE;
        *hostError = NETDB_INTERNAL;
        return NSS_STATUS_TRYAGAIN;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(buffer);
    auto* layout = reinterpret_cast<Layout*>((at + alignof(Layout) - 1) / alignof(Layout) * alignof(Layout));
    std::memcpy(layout->address, kAddress, sizeof kAddress);
    std::memcpy(layout->name, kName, sizeof kName);
    std::strcpy(layout->alias, alias);
    layout->aliases[0] = layout->alias;
    layout->aliases[1] = nullptr;
    layout->addresses[0] = layout->address;
    layout->addresses[1] = nullptr;
    entry->h_name = layout->name;
    entry->h_aliases = layout->aliases;
    entry->h_addrtype = AF_INET;
    entry->h_length = sizeof kAddress;
    entry->h_addr_list = layout->addresses;
    return NSS_STATUS_SUCCESS;
}

nss_status NotFound(int* error, int* hostError)
{
    *error = ENOENT;
    *hostError = HOST_NOT_FOUND;
    return NSS_STATUS_NOTFOUND;
}

}  // namespace

extern "C" {

nss_status _nss_tembrelwait_gethostbyname2_r(const char* name, int family, hostent* entry,
                                             char* buffer, std::size_t length, int* error,
                                             int* hostError)
{
    if (family != AF_INET)
        return NotFound(error, hostError);
    const bool interrupted = WaitAsADaemonsClientDoes();
    if (std::strcmp(name, kSignalName) == 0)
        SendAndCollectASignalOfItsOwn();
    if (std::strcmp(name, kName) != 0 && std::strcmp(name, kSignalName) != 0)
        return NotFound(error, hostError);
    return FillEntry(interrupted, entry, buffer, length, error, hostError);
}

nss_status _nss_tembrelwait_gethostbyname_r(const char* name, hostent* entry, char* buffer,
                                            std::size_t length, int* error, int* hostError)
{
    return _nss_tembrelwait_gethostbyname2_r(name, AF_INET, entry, buffer, length, error,
                                             hostError);
}

nss_status _nss_tembrelwait_gethostbyaddr_r(const void* address, socklen_t addressLength,
                                            int family, hostent* entry, char* buffer,
                                            std::size_t length, int* error, int* hostError)
{
    const bool interrupted = WaitAsADaemonsClientDoes();
    if (family != AF_INET || addressLength != sizeof kAddress ||
        std::memcmp(address, kAddress, sizeof kAddress) != 0)
        return NotFound(error, hostError);
    return FillEntry(interrupted, entry, buffer, length, error, hostError);
}

}  // extern "C"
