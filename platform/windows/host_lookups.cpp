// On Windows the lookups, the address parser and the address text are
// Windows Sockets 2's own;
// its lookups end by themselves when a name server does not answer.
#include "platform/sockets.h"

namespace platform {

hostent* gethostbyname(const char* name)
{
    return ::gethostbyname(name);
}

hostent* gethostbyaddr(const char* address, int length, int family)
{
    return ::gethostbyaddr(address, length, family);
}

std::uint32_t inet_addr(const char* text)
{
    return ::inet_addr(text);
}

char* inet_ntoa(in_addr address)
{
    return ::inet_ntoa(address);
}

}  // namespace platform
