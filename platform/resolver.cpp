// The address parser goes straight to the system's own on every system: the
// C library's on Linux, Windows Sockets 2 on Windows. The lookups and the
// address text are in each system's folder.
#include "platform/sockets.h"

namespace platform {

std::uint32_t inet_addr(const char* text)
{
    return ::inet_addr(text);
}

}  // namespace platform
