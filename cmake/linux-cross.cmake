# Cross-compiles the Linux tool with Debian's cross compilers for the GNU
# triple in linux_triple, which the toolchain file that includes this one
# sets with the Debian architecture and the qemu-user emulator of the
# target. The tests run through that emulator with the target's own C and
# C++ libraries as dpkg installs them for a foreign architecture
# (libc6:arm64, libstdc++6:arm64 and so on), the ones the package depends
# on. Not with the cross compiler's copies (qemu -L): their dynamic loader
# would be paired with the other C library, found in the machine's paths,
# and threads never start.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${linux_triple}-gcc)
set(CMAKE_CXX_COMPILER ${linux_triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${linux_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${linux_emulator})
# The architecture the Debian package names in its control file.
set(TEMBREL_DEBIAN_ARCHITECTURE ${linux_debian_architecture})
