// The sockets layer as the tool sees it: the Windows Sockets 2 calls it
// makes, under their Windows names. Each system's folder under platform/
// provides them; the unit tests link a scripted stand-in instead.
#pragma once

#include "system_api.h"

#include <cstdint>

namespace platform {

int WSAStartup(WORD requestedVersion, WSADATA* data);
int WSACleanup();
int WSAGetLastError();

std::uint32_t inet_addr(const char* text);
char* inet_ntoa(in_addr address);
hostent* gethostbyname(const char* name);
hostent* gethostbyaddr(const char* address, int length, int family);

}  // namespace platform
