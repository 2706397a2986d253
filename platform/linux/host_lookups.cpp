// gethostbyname and gethostbyaddr on Linux: the C library's own, so the
// hosts file, DNS and every name service that nsswitch.conf configures
// apply, as for any program here; with one addition, an end to the
// resolver's TCP exchanges (tcp_exchange_bound.cpp).
#include "platform/linux/tcp_exchange_bound.h"
#include "platform/sockets.h"

namespace platform {

hostent* gethostbyname(const char* name)
{
    [[maybe_unused]] const TcpExchangeBound bound;
    return ::gethostbyname(name);
}

hostent* gethostbyaddr(const char* address, int length, int family)
{
    [[maybe_unused]] const TcpExchangeBound bound;
    return ::gethostbyaddr(address, length, family);
}

}  // namespace platform
