// On Windows the lookups are Windows Sockets 2's own, which end by
// themselves when a name server does not answer.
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

}  // namespace platform
