# The Linux tool for 64-bit little-endian POWER (Debian's ppc64el); see
# linux-cross.cmake. Its tests run on this release's C library for it,
# unpacked.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(linux_triple powerpc64le-linux-gnu)
set(linux_debian_architecture ppc64el)
set(linux_emulator qemu-ppc64le)
set(linux_unpacked_loader ld64.so.2)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
