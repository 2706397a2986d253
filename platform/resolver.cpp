// The resolver calls go straight to the system's own on every system: the
// C library's on Linux, Windows Sockets 2 on Windows.
#include "platform/sockets.h"

namespace platform {

std::uint32_t inet_addr(const char* text)
{
    return ::inet_addr(text);
}

char* inet_ntoa(in_addr address)
{
    return ::inet_ntoa(address);
}

hostent* gethostbyname(const char* name)
{
    return ::gethostbyname(name);
}

hostent* gethostbyaddr(const char* address, int length, int family)
{
    return ::gethostbyaddr(address, length, family);
}

}  // namespace platform
