# Cross-compiles the Linux tool with Debian's cross compilers for the GNU
# triple in linux_triple, which the toolchain file that includes this one
# sets with the Debian architecture and the qemu-user emulator of the
# target. The tests run through that emulator with the target's own C and
# C++ libraries as dpkg installs them for a foreign architecture
# (libc6:arm64, libstdc++6:arm64 and so on), the ones the package depends
# on. Not with the cross compiler's copies through qemu -L: their dynamic
# loader would be paired with the other C library, found in the machine's
# paths, and threads never start. Where the toolchain file names a loader
# (linux_unpacked_loader), the tests run instead on the target's C library
# as scripts/install-dependencies.sh unpacks it, never installed, into
# TEMBREL_UNPACKED_C_LIBRARY (a foreign architecture's C library must be
# the very version of the machine's own to be installed, which Debian's
# ppc64el and s390x builds do not always keep up with), or where it could
# not, on the cross compiler's copy: that loader, with that C library and
# the cross compiler's copy of the C++ library.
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
  # Debian 12's package has its files in /lib, 13's in /usr/lib.
  find_path(unpacked_folder ${linux_unpacked_loader}
    PATHS ${TEMBREL_UNPACKED_C_LIBRARY}/lib/${linux_triple} ${TEMBREL_UNPACKED_C_LIBRARY}/usr/lib/${linux_triple}
          /usr/${linux_triple}/lib
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH NO_CACHE)
  string(REGEX REPLACE "/+$" "" unpacked_folder "${unpacked_folder}")
  if(unpacked_folder STREQUAL /usr/${linux_triple}/lib)
    set(TEMBREL_C_LIBRARY_IS_CROSS_COPY yes)
  endif()
  set(TEMBREL_EMULATED_LOADER ${unpacked_folder}/${linux_unpacked_loader})
  set(TEMBREL_EMULATED_LIBRARY_PATH ${unpacked_folder}:/usr/${linux_triple}/lib)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${linux_emulator}
    ${TEMBREL_EMULATED_LOADER} --library-path ${TEMBREL_EMULATED_LIBRARY_PATH})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${linux_emulator})
endif()
# The architecture the Debian package names in its control file.
set(TEMBREL_DEBIAN_ARCHITECTURE ${linux_debian_architecture})
