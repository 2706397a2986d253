// The start, end and errors of Windows Sockets 2, and an address's text
// both ways, on Linux. Names are resolved by the C library's own calls
// (host_lookups.cpp).
// Linux needs no start or end of its sockets layer, so WSAStartup only
// fills in what this layer is, and WSACleanup has nothing to do.
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <sys/resource.h>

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

// The record's socket count is 16 bits wide; larger limits, and none at
// all, show as its top.
unsigned short MaxSockets()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    return static_cast<unsigned short>(std::min<rlim_t>(limit.rlim_cur, 65535));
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

// The C library's own parser. The GNU C Library's reads one to four parts
// in decimal, octal or hexadecimal ("10.1" is 10.0.0.1) and stops at any
// white space; musl's takes only a whole address.
std::uint32_t inet_addr(const char* text)
{
    return ::inet_addr(text);
}

// Dotted decimal in one buffer that the next call reuses, as Windows keeps
// it: the C library's own does both.
char* inet_ntoa(in_addr address)
{
    return ::inet_ntoa(address);
}

}  // namespace platform
