# Cross-compiles the Linux tool with Debian's cross compilers for the GNU
# triple in linux_triple, which the toolchain file that includes this one
# sets with the Debian architecture and the qemu-user emulator of the
# target. The tests run through that emulator with the target's own C and
# C++ libraries as dpkg installs them for a foreign architecture
# (libc6:arm64, libstdc++6:arm64 and so on), the ones the package depends
# on. Not with the cross compiler's copies through qemu -L: their dynamic
# loader would be paired with the other C library, found in the machine's
# paths, and threads never start. Where the toolchain file names a loader
# (linux_unpacked_loader), the tests run instead with the target's C
# library unpacked, not installed (unpacked_c_library.cmake), and the cross
# compiler's copy of the C++ library.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${linux_triple}-gcc)
set(CMAKE_CXX_COMPILER ${linux_triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${linux_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(linux_unpacked_loader)
  set(TEMBREL_UNPACKED_C_LIBRARY /var/cache/tembrel/c-library/${linux_debian_architecture})
  include(${CMAKE_CURRENT_LIST_DIR}/unpacked_c_library.cmake)
  unpacked_c_library(${linux_debian_architecture} ${linux_triple} ${linux_unpacked_loader}
    TEMBREL_EMULATED_LOADER TEMBREL_EMULATED_LIBRARY_PATH TEMBREL_C_LIBRARY_IS_CROSS_COPY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${linux_emulator}
    ${TEMBREL_EMULATED_LOADER} --library-path ${TEMBREL_EMULATED_LIBRARY_PATH})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${linux_emulator})
endif()
# The architecture the Debian package names in its control file.
set(TEMBREL_DEBIAN_ARCHITECTURE ${linux_debian_architecture})
