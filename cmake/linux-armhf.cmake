# The Linux tool for 32-bit ARM with hardware floating point (Debian's
# armhf); see linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(linux_triple arm-linux-gnueabihf)
set(linux_debian_architecture armhf)
set(linux_emulator qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# A 64-bit time_t and file offsets, as Debian builds armhf since its move
# to 64-bit time (the default from Debian 13 on). Debian 12's C library has
# the 64-bit calls too, so one package runs on both, and a clock or a file
# past 2038 cannot overflow.
set(CMAKE_CXX_FLAGS_INIT "-D_TIME_BITS=64 -D_FILE_OFFSET_BITS=64")
