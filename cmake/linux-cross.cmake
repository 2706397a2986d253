# Cross-compiles the Linux tool with Debian's cross compilers for the GNU
# triple in linux_triple, which the toolchain file that includes this one
# sets with the Debian architecture and the qemu-user emulator of the
# target. The tests run through that emulator, with the cross compiler's
# own C library as the target's root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${linux_triple}-gcc)
set(CMAKE_CXX_COMPILER ${linux_triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${linux_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${linux_emulator} -L /usr/${linux_triple})
# The architecture the Debian package names in its control file.
set(TEMBREL_DEBIAN_ARCHITECTURE ${linux_debian_architecture})
