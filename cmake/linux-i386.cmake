# The Linux tool for 32-bit x86 (Debian's i386); see linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(linux_triple i686-linux-gnu)
set(linux_debian_architecture i386)
set(linux_emulator qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# Debian left i386 out of its move to 64-bit time, to keep old programs
# running, so the tool keeps that architecture's 32-bit time_t. File
# offsets and inode numbers are 64-bit, which changes no interface the tool
# shares: with 32-bit ones, stat and reading a folder fail (EOVERFLOW) on a
# filesystem whose numbers do not fit, as ext4's folder offsets do not.
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
