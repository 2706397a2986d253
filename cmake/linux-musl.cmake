# The Linux tool on musl, from Debian's musl-dev with gcc: one static
# position independent program (static-pie) that loads nothing at run
# time. Debian ships no C++ compiler for musl, and none is needed: the
# tool uses only the C++ headers' templates and inline code, so g++
# compiles with its own C++ headers over musl's C headers, and links
# musl's start files, musl's libc.a and libgcc, without libstdc++.
# The test helpers that need a C++ runtime are built for the machine
# (tests/musl.cmake).
#
# The target is musl's triple, which a preset sets: the machine's own
# x86_64-linux-musl, or aarch64-linux-musl or arm-linux-musleabihf, whose
# musl-dev Debian installs as a foreign architecture (musl-dev:arm64,
# musl-dev:armhf). Its compilers are the GNU triple's, the machine's own
# gcc or Debian's cross gcc, and a foreign target's tests run under its
# qemu-user emulator.
set(TEMBREL_MUSL_TRIPLE x86_64-linux-musl CACHE STRING "musl's triple for the target")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TEMBREL_MUSL_TRIPLE)
set(musl_triple ${TEMBREL_MUSL_TRIPLE})
string(REPLACE musl gnu gnu_triple ${musl_triple})
string(REGEX REPLACE "-.*" "" musl_machine ${musl_triple})
execute_process(COMMAND gcc -dumpmachine
  OUTPUT_VARIABLE machine_triple OUTPUT_STRIP_TRAILING_WHITESPACE)
if(gnu_triple STREQUAL machine_triple)
  set(CMAKE_C_COMPILER gcc)
  set(CMAKE_CXX_COMPILER g++)
else()
  set(CMAKE_SYSTEM_NAME Linux)
  # The processor as uname names it: Debian's armhf is ARMv7.
  if(musl_machine STREQUAL arm)
    set(CMAKE_SYSTEM_PROCESSOR armv7l)
  else()
    set(CMAKE_SYSTEM_PROCESSOR ${musl_machine})
  endif()
  set(CMAKE_C_COMPILER ${gnu_triple}-gcc)
  set(CMAKE_CXX_COMPILER ${gnu_triple}-g++)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${musl_machine})
endif()

# The C++ header folders, in gcc's order, go first: their headers include
# the C headers that follow them, musl's, then gcc's own (stddef.h and the
# like). No folder of the machine's C library is searched.
include(${CMAKE_CURRENT_LIST_DIR}/header_folders.cmake)
compiler_header_folders(${CMAKE_CXX_COMPILER} cxx_include_dirs gcc_include_dir)

set(musl_c_includes "-isystem ${CMAKE_CURRENT_LIST_DIR}/musl_shim -isystem /usr/include/${musl_triple} -isystem ${gcc_include_dir}")
list(TRANSFORM cxx_include_dirs PREPEND "-isystem ")
list(JOIN cxx_include_dirs " " cxx_includes)
set(CMAKE_C_FLAGS_INIT "-nostdinc ${musl_c_includes}")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc ${cxx_includes} ${musl_c_includes}")

# The link names every file itself, and gcc adds none of the machine's
# (-nostdlib): musl's start files for static-pie and its libc.a, with
# libgcc and gcc's own start and end files; musl's wrapper cannot link
# static-pie. No libstdc++ is linked, so whatever would need the C++
# runtime fails to link.
set(musl_lib /usr/lib/${musl_triple})
foreach(file crtbeginS.o crtendS.o libgcc.a)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=${file}
    OUTPUT_VARIABLE gcc_${file} OUTPUT_STRIP_TRAILING_WHITESPACE)
endforeach()
# static-pie is -static-pie where gcc's driver knows it for the target,
# which the link it shows (-###) for the option tells. For 32-bit ARM
# neither gcc 12's nor gcc 14's does (Debian 12's, 13's), and with it would
# name the GNU C Library's loader: there the linker is asked by hand for
# what the option asks of it elsewhere, and makes the same kind of program.
execute_process(COMMAND ${CMAKE_C_COMPILER} "-###" -static-pie -nostdlib -o /dev/null -x c /dev/null
  ERROR_VARIABLE static_pie_link OUTPUT_QUIET)
if(static_pie_link MATCHES "--no-dynamic-linker")
  set(TEMBREL_STATIC_PIE_LINK_OPTIONS -static-pie)
else()
  set(TEMBREL_STATIC_PIE_LINK_OPTIONS -static -Wl,-pie,--no-dynamic-linker,-z,text)
endif()
list(JOIN TEMBREL_STATIC_PIE_LINK_OPTIONS " " static_pie)
# CMakeLists.txt makes the -pie of position independence static-pie too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "${static_pie} -nostdlib ${musl_lib}/rcrt1.o ${musl_lib}/crti.o ${gcc_crtbeginS.o}")
set(musl_libraries "${musl_lib}/libc.a ${gcc_libgcc.a} ${musl_lib}/libc.a ${gcc_crtendS.o} ${musl_lib}/crtn.o")
set(CMAKE_C_STANDARD_LIBRARIES_INIT "${musl_libraries}")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "${musl_libraries}")

# The library linked, from which the build takes musl's version.
set(TEMBREL_C_LIBRARY_ARCHIVE /usr/lib/${musl_triple}/libc.a)
