# The Linux tool for 32-bit x86 (Debian's i386); see linux-cross.cmake.
# Debian left i386 out of its move to 64-bit time, to keep old programs
# running, so the tool keeps that architecture's 32-bit time_t.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(linux_triple i686-linux-gnu)
set(linux_debian_architecture i386)
set(linux_emulator qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
