# The Linux tool for IBM Z (Debian's s390x), big-endian; see
# linux-cross.cmake. Its tests run on this release's C library for it,
# unpacked.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(linux_triple s390x-linux-gnu)
set(linux_debian_architecture s390x)
set(linux_emulator qemu-s390x)
set(linux_unpacked_loader ld64.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
