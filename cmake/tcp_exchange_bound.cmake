# The bound on the resolver's TCP exchanges watches the socket that the GNU
# C Library keeps in its resolver state. Other C libraries may have the
# field without filling it (musl leaves it 0), so the bound is built only
# where the C library is the GNU one and has what the watcher reads.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <linux/time_types.h>
#include <resolv.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#if !defined(__GLIBC__)
#error not the GNU C Library
#endif
int main()
{
    struct statx status {};
    __kernel_old_timespec time {};
    return static_cast<int>(time.tv_nsec) + _res._vcsock + _res.retrans + static_cast<int>(_res.options & RES_INIT) +
           static_cast<int>(status.stx_ino) + SYS_futex + SYS_statx + SYS_clock_gettime +
           SYS_getsockopt + SYS_shutdown;
}
]] TEMBREL_GLIBC_RESOLVER)
unset(CMAKE_REQUIRED_QUIET)

if(TEMBREL_GLIBC_RESOLVER)
  # Threads are in the C library itself since 2.34; older ones need this.
  find_package(Threads REQUIRED)
  target_sources(tembrel_system PRIVATE platform/linux/tcp_exchange_bound.cpp)
  target_compile_definitions(tembrel_system PUBLIC TEMBREL_BOUND_TCP_EXCHANGES=1)
  target_link_libraries(tembrel_system PUBLIC Threads::Threads)
endif()
