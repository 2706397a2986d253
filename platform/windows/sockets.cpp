// On Windows the sockets layer is the real Windows Sockets 2 (ws2_32):
// each call goes straight through.
#include "platform/sockets.h"

namespace platform {

int WSAStartup(WORD requestedVersion, WSADATA* data)
{
    return ::WSAStartup(requestedVersion, data);
}

int WSACleanup()
{
    return ::WSACleanup();
}

int WSAGetLastError()
{
    return ::WSAGetLastError();
}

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
