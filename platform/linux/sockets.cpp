// The start, end and errors of Windows Sockets 2, and an address's text
// both ways, on Linux. Names are resolved by the C library's own calls
// (host_lookups.cpp).
// Linux needs no start or end of its sockets layer, so WSAStartup only
// fills in what this layer is, and WSACleanup has nothing to do.
#include "platform/sockets.h"

#include <arpa/inet.h>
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

#if defined(__GLIBC__)

namespace {

// A digit's value in base 16, or 16 for any other character.
unsigned HexadecimalDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return 16;
}

// A part of an address as the C library's inet_aton reads it: decimal,
// octal after a 0, hexadecimal after 0x. Returns the end of its digits,
// with VALUE above 32 bits where the number is too large.
const char* ReadAddressPart(const char* text, std::uint64_t* value)
{
    unsigned base = 10;
    if (text[0] == '0') {
        const bool hexadecimal = (text[1] == 'x' || text[1] == 'X') && HexadecimalDigit(text[2]) < 16;
        base = hexadecimal ? 16 : 8;
        text += hexadecimal ? 2 : 0;
    }
    *value = 0;
    for (unsigned digit; (digit = HexadecimalDigit(*text)) < base; ++text)
        *value = std::min<std::uint64_t>(*value * base + digit, std::uint64_t{1} << 32);
    return text;
}

// What may follow an address: the end, or white space as the C locale has
// it (the tool never sets another).
bool EndsAddress(char c)
{
    return c == '\0' || c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

// The GNU C Library's inet_addr, to the bit: one to four parts, the last
// filling the bytes that are left ("10.1" is 10.0.0.1), read up to a
// space or the end. Imported, it would cost the loader some 900
// instructions at every start, more than all the parsing here.
std::uint32_t inet_addr(const char* text)
{
    constexpr std::uint32_t kNone = 0xFFFFFFFF;
    std::uint32_t address = 0;  // the parts before the last, in host order
    int parts = 0;
    for (;;) {
        if (*text < '0' || *text > '9')
            return kNone;
        std::uint64_t value = 0;
        text = ReadAddressPart(text, &value);
        if (*text != '.') {
            if (!EndsAddress(*text) || value >> (32 - 8 * parts) != 0)
                return kNone;
            return htonl(address | static_cast<std::uint32_t>(value));
        }
        if (parts == 3 || value > 0xFF)
            return kNone;
        address |= static_cast<std::uint32_t>(value) << (24 - 8 * parts);
        ++parts;
        ++text;
    }
}

#else

// Other C libraries read addresses otherwise (musl takes only a whole
// address), and a static program pays nothing for its imports.
std::uint32_t inet_addr(const char* text)
{
    return ::inet_addr(text);
}

#endif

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
