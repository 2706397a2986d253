# The Linux tool for IBM Z (s390x, big-endian) on every glibc from 2.28 up;
# see linux-glibc.cmake.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(glibc_triple s390x-linux-gnu)
set(glibc_compiler_prefix s390x-linux-gnu-)
set(glibc_debian_architecture s390x)
set(TEMBREL_TARBALL_ARCHITECTURE s390x)
set(glibc_loader ld64.so.1)
set(glibc_emulator qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-glibc.cmake)
