# The Linux tool for x86-64 on every glibc from 2.28 up; see linux-glibc.cmake.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(glibc_triple x86_64-linux-gnu)
set(glibc_compiler_prefix "")
set(glibc_debian_architecture amd64)
set(TEMBREL_TARBALL_ARCHITECTURE x86_64)
set(glibc_loader ld-linux-x86-64.so.2)
set(glibc_emulator "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-glibc.cmake)
