# Builds the Linux tool against the pinned Debian 11 (bullseye) sysroot
# that scripts/glibc-sysroot.sh makes (glibc 2.31, Linux 5.10's headers),
# with this machine's gcc for the triple in glibc_triple, which the
# toolchain file that includes this one sets with the Debian architecture.
# The program needs no symbol newer than the oldest C library it is for
# (doc/installing.md), so one program runs on every glibc Linux from 2.28
# up. The C++ headers stay the compiler's own; the C headers, start files
# and C library are the sysroot's alone.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${glibc_compiler_prefix}gcc)
set(CMAKE_CXX_COMPILER ${glibc_compiler_prefix}g++)

# The sysroot's folder; a configure of a try_compile project reads this
# file again and needs it too (CMAKE_TRY_COMPILE_PLATFORM_VARIABLES).
if(NOT TEMBREL_GLIBC_SYSROOT)
  set(TEMBREL_GLIBC_SYSROOT /var/cache/tembrel/sysroot/bullseye-${glibc_debian_architecture})
endif()
set(TEMBREL_GLIBC_SYSROOT ${TEMBREL_GLIBC_SYSROOT} CACHE PATH "The Debian 11 sysroot the tool is built against")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TEMBREL_GLIBC_SYSROOT)
# Debian's own packages of the C library keep it in the multiarch folders;
# the cross toolchain's packages (ppc64el and s390x) under usr/TRIPLE.
if(EXISTS ${TEMBREL_GLIBC_SYSROOT}/usr/${glibc_triple}/include)
  set(glibc_include_folders ${TEMBREL_GLIBC_SYSROOT}/usr/${glibc_triple}/include)
  set(glibc_library_folders ${TEMBREL_GLIBC_SYSROOT}/usr/${glibc_triple}/lib)
else()
  set(glibc_include_folders ${TEMBREL_GLIBC_SYSROOT}/usr/include/${glibc_triple} ${TEMBREL_GLIBC_SYSROOT}/usr/include)
  set(glibc_library_folders ${TEMBREL_GLIBC_SYSROOT}/usr/lib/${glibc_triple} ${TEMBREL_GLIBC_SYSROOT}/lib/${glibc_triple})
endif()
list(GET glibc_include_folders 0 glibc_headers)
if(NOT EXISTS ${glibc_headers}/gnu/libc-version.h)
  message(FATAL_ERROR "${TEMBREL_GLIBC_SYSROOT} is not a Debian 11 sysroot: make it with scripts/glibc-sysroot.sh "
    "(scripts/install-dependencies.sh does)")
endif()
# Made from the packages that the repository pins now, not older ones.
file(READ ${CMAKE_CURRENT_LIST_DIR}/glibc_sysroot/bullseye.lock pinned)
file(READ ${TEMBREL_GLIBC_SYSROOT}/.tembrel-sysroot.lock made_from)
if(NOT made_from STREQUAL pinned)
  message(FATAL_ERROR "${TEMBREL_GLIBC_SYSROOT} was made from other packages than cmake/glibc_sysroot/bullseye.lock "
    "pins: make it again with scripts/glibc-sysroot.sh")
endif()
set(CMAKE_SYSROOT ${TEMBREL_GLIBC_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${TEMBREL_GLIBC_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's gcc looks for start files and libraries in the machine's own
# folders before the sysroot's, and would link the machine's C library
# without a word: -B and -L put the sysroot's first (-Wl,-t lists what a
# link takes).
list(GET glibc_library_folders 0 glibc_start_files)
list(TRANSFORM glibc_library_folders PREPEND "-L" OUTPUT_VARIABLE glibc_link_folders)
list(JOIN glibc_link_folders " " glibc_link_folders)
set(glibc_link_folders "-B${glibc_start_files} ${glibc_link_folders}")
set(CMAKE_EXE_LINKER_FLAGS_INIT ${glibc_link_folders})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${glibc_link_folders})
set(CMAKE_MODULE_LINKER_FLAGS_INIT ${glibc_link_folders})
# A cross gcc searches the headers of its own C library, the machine's
# cross copy of a newer glibc, before the sysroot's: so no folder is
# searched but these, in gcc's order: the C++ headers, which include the C
# headers after them, gcc's own (stddef.h and the like), then the
# sysroot's.
include(${CMAKE_CURRENT_LIST_DIR}/header_folders.cmake)
compiler_header_folders(${CMAKE_CXX_COMPILER} glibc_cxx_include_folders gcc_include_folder)
list(PREPEND glibc_include_folders ${gcc_include_folder})
list(TRANSFORM glibc_include_folders PREPEND "-isystem ")
list(JOIN glibc_include_folders " " glibc_c_includes)
list(TRANSFORM glibc_cxx_include_folders PREPEND "-isystem ")
list(JOIN glibc_cxx_include_folders " " glibc_cxx_includes)
# glibc before 2.34 has no third level of fortified calls; asked for it,
# its headers give the second without a word. Level 2 is asked, and
# checked (tests/CMakeLists.txt reads the level from these flags).
set(CMAKE_C_FLAGS_INIT "-nostdinc ${glibc_c_includes} -D_FORTIFY_SOURCE=2")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc ${glibc_cxx_includes} ${glibc_c_includes} -D_FORTIFY_SOURCE=2")

# The tests run the program under the sysroot's own loader with the
# sysroot's libraries (tests/glibc_sysroot.cmake), under qemu-user for
# another architecture.
set(TEMBREL_DEBIAN_ARCHITECTURE ${glibc_debian_architecture})
set(TEMBREL_GLIBC_TRIPLE ${glibc_triple})
list(GET glibc_library_folders -1 TEMBREL_GLIBC_LIBRARIES)
set(TEMBREL_GLIBC_LOADER ${TEMBREL_GLIBC_LIBRARIES}/${glibc_loader})
set(TEMBREL_GLIBC_EMULATOR ${glibc_emulator})
# How a build's own checks run a program: with the sysroot's loader and
# libraries, through the emulator where there is one.
set(CMAKE_CROSSCOMPILING_EMULATOR ${glibc_emulator}
  ${TEMBREL_GLIBC_LOADER} --library-path ${TEMBREL_GLIBC_LIBRARIES})
