# The Linux tool on musl, from Debian's musl-dev with the machine's own gcc:
# one static position independent program (static-pie) that loads nothing
# at run time. Debian ships no C++ compiler for musl, and none is needed:
# the tool uses only the C++ headers' templates and inline code, so g++
# compiles with its own C++ headers over musl's C headers, and links
# musl's start files, musl's libc.a and libgcc, without libstdc++.
# The test helpers that need a C++ runtime are built for the machine
# (tests/musl.cmake).
set(musl_triple x86_64-linux-musl)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)

# The C++ header folders, in gcc's order, go first: their headers include
# the C headers that follow them, musl's, then gcc's own (stddef.h and the
# like). No folder of the machine's C library is searched.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -xc++ -E -v /dev/null
  OUTPUT_QUIET ERROR_VARIABLE search_report)
string(REGEX MATCH "#include <...> search starts here:\n(.*)End of search list" search_list "${search_report}")
string(REGEX MATCHALL "[^ \n]*c\\+\\+[^ \n]*" cxx_include_dirs "${CMAKE_MATCH_1}")
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=include
  OUTPUT_VARIABLE gcc_include_dir OUTPUT_STRIP_TRAILING_WHITESPACE)

set(musl_c_includes "-isystem ${CMAKE_CURRENT_LIST_DIR}/musl_shim -isystem /usr/include/${musl_triple} -isystem ${gcc_include_dir}")
set(musl_specs "-specs=${CMAKE_CURRENT_LIST_DIR}/musl-x86_64.specs")
list(TRANSFORM cxx_include_dirs PREPEND "-isystem ")
list(JOIN cxx_include_dirs " " cxx_includes)
set(CMAKE_C_FLAGS_INIT "-nostdinc ${musl_c_includes} ${musl_specs}")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc ${cxx_includes} ${musl_c_includes} ${musl_specs}")
# g++ names libstdc++ on every link; musl_shim/libstdc++.a is an empty
# archive, so whatever would need the C++ runtime fails to link.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-pie -L${CMAKE_CURRENT_LIST_DIR}/musl_shim")

# The library linked, from which the build takes musl's version.
set(TEMBREL_C_LIBRARY_ARCHIVE /usr/lib/${musl_triple}/libc.a)
