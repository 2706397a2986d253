// The start, end and errors of Windows Sockets 2, and the text of an
// address, on Linux. Names are resolved by the C library's own calls
// (host_lookups.cpp, resolver.cpp).
// Linux needs no start or end of its sockets layer, so WSAStartup only
// fills in what this layer is, and WSACleanup has nothing to do.
#include "platform/sockets.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace platform {

namespace {

constexpr WORD kVersion22 = 0x0202;

// The largest UDP payload over IPv4: 65535 less the IP and UDP headers.
constexpr unsigned short kMaxUdpPayload = 65507;

// The record's socket count is 16 bits wide; larger limits show as its top.
// Asked of the kernel through syscall(), which the lookups import anyway:
// each C library function imported costs the loader some 900 instructions
// at start. The kernel's limits are two 64-bit numbers on every system.
unsigned short MaxSockets()
{
    struct {
        std::uint64_t current;
        std::uint64_t maximum;
    } limit{};
    if (syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, nullptr, &limit) != 0)
        return 0;
    return static_cast<unsigned short>(std::min<std::uint64_t>(limit.current, 65535));
}

// The C library's resolver errors in the sockets layer's numbering.
struct ErrorTranslation {
    int resolverError;
    int socketsError;
};

// A record's text field: the texts one after another, cut to fit, and a
// terminating zero.
template <std::size_t Size>
void FillText(char (&field)[Size], std::string_view first, std::string_view second = "")
{
    std::size_t used = 0;
    for (const std::string_view text : {first, second}) {
        const std::size_t taken = std::min(text.size(), Size - 1 - used);
        std::memcpy(field + used, text.data(), taken);
        used += taken;
    }
    field[used] = '\0';
}

// The C library under this layer, by name and version. musl cannot tell its
// version at run time; the build takes it from the libc.a it links
// (cmake/c_library.cmake).
void DescribeCLibrary(char (&field)[WSADESCRIPTION_LEN + 1])
{
#if defined(__GLIBC__)
    FillText(field, "Tembrel sockets layer on GNU C Library ", gnu_get_libc_version());
#elif defined(TEMBREL_MUSL_VERSION)
    FillText(field, "Tembrel sockets layer on musl libc ", TEMBREL_MUSL_VERSION);
#else
#error "which C library is this? cmake/c_library.cmake tells"
#endif
}

constexpr ErrorTranslation kErrorTranslations[] = {
    {HOST_NOT_FOUND, WSAHOST_NOT_FOUND},
    {TRY_AGAIN, WSATRY_AGAIN},
    {NO_RECOVERY, WSANO_RECOVERY},
    {NO_DATA, WSANO_DATA},
};

}  // namespace

int WSAStartup(WORD requestedVersion, WSADATA* data)
{
    if (requestedVersion != kVersion22)
        return WSAVERNOTSUPPORTED;
    *data = WSADATA{};
    data->wVersion = kVersion22;
    data->wHighVersion = kVersion22;
    data->iMaxSockets = MaxSockets();
    data->iMaxUdpDg = kMaxUdpPayload;
    DescribeCLibrary(data->szDescription);
    FillText(data->szSystemStatus, "Running");
    return 0;
}

int WSACleanup()
{
    return 0;
}

// Anything else the resolver reports (NETDB_INTERNAL, a system error) has
// no code of its own in the sockets layer and counts as non-recoverable.
int WSAGetLastError()
{
    for (const ErrorTranslation& translation : kErrorTranslations) {
        if (translation.resolverError == h_errno)
            return translation.socketsError;
    }
    return WSANO_RECOVERY;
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
