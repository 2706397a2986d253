# The Linux tool for 64-bit ARM on every glibc from 2.28 up; see
# linux-glibc.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(glibc_triple aarch64-linux-gnu)
set(glibc_compiler_prefix aarch64-linux-gnu-)
set(glibc_debian_architecture arm64)
set(TEMBREL_TARBALL_ARCHITECTURE arm64)
set(glibc_loader ld-linux-aarch64.so.1)
set(glibc_emulator qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-glibc.cmake)
