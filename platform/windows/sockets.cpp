// On Windows the sockets layer is the real Windows Sockets 2 (ws2_32):
// its start, end and errors go straight through, as do the lookups
// and the address parser and its text (host_lookups.cpp).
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

}  // namespace platform
