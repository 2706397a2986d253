// A bound on the C library resolver's TCP exchanges, for as long as a
// TcpExchangeBound lives: each one that stays silent for the resolver's
// time-out, or lasts 30 s, is ended, so the resolver goes on as after a
// UDP time-out.
// tcp_exchange_bound.cpp says how, and why that is sound.
#pragma once

#if TEMBREL_BOUND_TCP_EXCHANGES

#include <pthread.h>
#include <resolv.h>

#include <atomic>

namespace platform {

// Watches the resolver state of the thread that makes it.
class TcpExchangeBound {
public:
    TcpExchangeBound();
    ~TcpExchangeBound();
    TcpExchangeBound(const TcpExchangeBound&) = delete;
    TcpExchangeBound& operator=(const TcpExchangeBound&) = delete;

private:
    static void* Watch(void* bound);
    void WatchUntilDone();

    res_state resolver_;
    int wakeUp_;  // an eventfd, readable once the lookup has returned
    std::atomic<bool> done_{false};
    pthread_t watcher_{};
    bool watching_ = false;
};

}  // namespace platform

#else

namespace platform {

// Other C libraries keep no TCP socket where this bound could find it
// (musl has the field and leaves it 0), so nothing is watched there.
class TcpExchangeBound {};

}  // namespace platform

#endif
