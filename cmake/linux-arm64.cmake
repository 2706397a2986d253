# The Linux tool for 64-bit ARM (Debian's arm64); see linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(linux_triple aarch64-linux-gnu)
set(linux_debian_architecture arm64)
set(linux_emulator qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
