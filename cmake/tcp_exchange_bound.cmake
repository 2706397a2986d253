# The bound on the resolver's TCP exchanges watches the socket that the GNU
# C Library keeps in its resolver state. Other C libraries may have the
# field without filling it (musl leaves it 0): there nothing is built. On
# the GNU C Library the bound is part of the tool, so a header that lacks
# what the watcher reads stops the configure, naming what is missing,
# rather than build a tool that can hang.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <resolv.h>
#if !defined(__GLIBC__) || defined(__UCLIBC__)
#error not the GNU C Library
#endif
int main() {}
]] TEMBREL_GNU_C_LIBRARY)

if(TEMBREL_GNU_C_LIBRARY)
  # What the watcher reads, each an expression that compiles where the C
  # library's and the kernel's headers have it.
  set(bound_needs
    "_res._vcsock"
    "_res.retrans"
    "_res.options & RES_INIT"
    "RES_MAXRETRANS"
    "offsetof(tcp_info, tcpi_bytes_received)")
  function(bound_compiles expression result)
    check_cxx_source_compiles("
#include <linux/tcp.h>
#include <resolv.h>
#include <cstddef>
int main() { return static_cast<int>(${expression}); }
" ${result})
  endfunction()
  list(JOIN bound_needs " + " all_needs)
  bound_compiles("${all_needs}" TEMBREL_GLIBC_RESOLVER)
  if(NOT TEMBREL_GLIBC_RESOLVER)
    set(missing)
    foreach(need IN LISTS bound_needs)
      string(MAKE_C_IDENTIFIER "TEMBREL_BOUND_HAS_${need}" result)
      bound_compiles("${need}" ${result})
      if(NOT ${result})
        list(APPEND missing "${need}")
      endif()
    endforeach()
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "The GNU C Library's or the kernel's headers here lack what the bound on the "
      "resolver's TCP exchanges reads: ${missing}. Without the bound a lookup "
      "could hang for ever.")
  endif()
endif()
unset(CMAKE_REQUIRED_QUIET)

if(TEMBREL_GLIBC_RESOLVER)
  # Threads are in the C library itself since 2.34; older ones need this.
  find_package(Threads REQUIRED)
  target_sources(tembrel_system PRIVATE platform/linux/tcp_exchange_bound.cpp)
  target_compile_definitions(tembrel_system PUBLIC TEMBREL_BOUND_TCP_EXCHANGES=1)
  target_link_libraries(tembrel_system PUBLIC Threads::Threads)
endif()
