# The Linux tool for IBM Power (little-endian, Debian's ppc64el) on every
# glibc from 2.28 up; see linux-glibc.cmake.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(glibc_triple powerpc64le-linux-gnu)
set(glibc_compiler_prefix powerpc64le-linux-gnu-)
set(glibc_debian_architecture ppc64el)
set(TEMBREL_TARBALL_ARCHITECTURE ppc64le)
set(glibc_loader ld64.so.2)
set(glibc_emulator qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-glibc.cmake)
