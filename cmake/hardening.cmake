# Hardened as Debian builds its own packages (dpkg-buildflags with
# hardening=+all): a position independent executable, stack protection and
# stack clash protection, control-flow protection where the compiler has
# it, fortified C library calls, and relocations that are all made at start
# and then made read-only. A packager's own flags come on top of these:
# CMake takes CXXFLAGS and LDFLAGS itself at the first configure; CPPFLAGS,
# which it does not read, is taken here the same way.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

set(TEMBREL_CPPFLAGS "$ENV{CPPFLAGS}" CACHE STRING "Preprocessor flags; CPPFLAGS at the first configure")

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported()
add_compile_options(-fstack-protector-strong)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "have${flag}" have_flag)
  check_cxx_compiler_flag(${flag} ${have_flag})
  if(${have_flag})
    add_compile_options(${flag})
  endif()
endforeach()
# The checks need the optimiser's knowledge of sizes; a packager's own
# level wins, wherever the packager put it (some distributions pass it in
# CFLAGS and CXXFLAGS as -Wp,-D_FORTIFY_SOURCE=2): defined twice, it would
# warn in every file.
if(NOT "${TEMBREL_CPPFLAGS} ${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=3>)
endif()
separate_arguments(packager_cppflags UNIX_COMMAND "${TEMBREL_CPPFLAGS}")
add_compile_options(${packager_cppflags})
add_link_options(-Wl,-z,relro -Wl,-z,now)
