// The Windows types and constants that the sockets layer and the framework
// use, defined for Linux with the names and sizes Windows gives them.
// Host entries and addresses are the C library's own.
#pragma once

#include <arpa/inet.h>   // the address parser and its text
#include <netdb.h>       // hostent
#include <netinet/in.h>  // in_addr, INADDR_NONE
#include <sys/socket.h>  // AF_INET

#include <cstdint>

using WORD = std::uint16_t;
using HINSTANCE = void*;
using LPSTR = char*;

inline constexpr int WSADESCRIPTION_LEN = 256;
inline constexpr int WSASYS_STATUS_LEN = 128;

// The sockets layer's start-up record, in the 64-bit Windows field order.
struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
};

// The sockets layer numbers its errors from this base.
inline constexpr int WSABASEERR = 10000;
inline constexpr int WSAVERNOTSUPPORTED = WSABASEERR + 92;
inline constexpr int WSAHOST_NOT_FOUND = WSABASEERR + 1001;
inline constexpr int WSATRY_AGAIN = WSABASEERR + 1002;
inline constexpr int WSANO_RECOVERY = WSABASEERR + 1003;
inline constexpr int WSANO_DATA = WSABASEERR + 1004;
