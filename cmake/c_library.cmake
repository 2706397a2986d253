# Which C library the Linux tool is built on, for the start-up report: the
# GNU C Library tells its version at run time; musl has no call for it, so
# its version is read here from the libc.a that the toolchain links
# (TEMBREL_C_LIBRARY_ARCHIVE, set by cmake/linux-musl.cmake), where it is
# the one text that is a bare version number.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <stdlib.h>
#if !defined(__GLIBC__)
#error not the GNU C Library
#endif
int main() {}
]] TEMBREL_ON_GLIBC)
unset(CMAKE_REQUIRED_QUIET)

if(TEMBREL_ON_GLIBC)
  set(TEMBREL_C_LIBRARY glibc)
elseif(TEMBREL_C_LIBRARY_ARCHIVE)
  if(NOT EXISTS ${TEMBREL_C_LIBRARY_ARCHIVE})
    message(FATAL_ERROR "${TEMBREL_C_LIBRARY_ARCHIVE} is missing: install musl-dev (musl-tools)")
  endif()
  # Another musl in its place configures and links the program again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TEMBREL_C_LIBRARY_ARCHIVE})
  file(STRINGS ${TEMBREL_C_LIBRARY_ARCHIVE} versions REGEX "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  list(REMOVE_DUPLICATES versions)
  list(LENGTH versions count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cannot tell musl's version from ${TEMBREL_C_LIBRARY_ARCHIVE}: found '${versions}'")
  endif()
  set(TEMBREL_C_LIBRARY musl)
  set(TEMBREL_MUSL_VERSION ${versions})
  message(STATUS "C library: musl libc ${TEMBREL_MUSL_VERSION}")
  target_compile_definitions(tembrel_system PRIVATE TEMBREL_MUSL_VERSION="${TEMBREL_MUSL_VERSION}")
else()
  message(FATAL_ERROR "not the GNU C Library, and no TEMBREL_C_LIBRARY_ARCHIVE to tell which C library it is")
endif()
