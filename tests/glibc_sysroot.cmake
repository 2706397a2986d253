# The tests of the linux-glibc presets, whose program is built against
# Debian 11's C library (cmake/linux-glibc.cmake). GoogleTest and the C++
# runtime here need this machine's C library, so the unit tests stay with
# the release build, whose sources are the same; here the program itself
# is tested:
#   - the symbol ceiling: glibc 2.28 at most, the C library's own libraries;
#   - every row of the Linux and DNS tables, with the program run by the
#     sysroot's own loader and libraries (glibc 2.31), and run as this
#     machine runs it (its own glibc); another architecture's under
#     qemu-user;
#   - what an install puts where, and its hardening.
# The test helpers that need a C++ runtime are built for the machine; the
# name service that the tables load into the tool is built as the tool is.
enable_language(C)
set(end_to_end ${CMAKE_CURRENT_SOURCE_DIR}/end_to_end)
set(install_checks ${CMAKE_CURRENT_SOURCE_DIR}/install)

include(machine_programs.cmake)
include(refuse_system_call.cmake)
include(thread_storage.cmake)

add_library(waiting_name_service MODULE end_to_end/dns/waiting_name_service.cpp)
set_target_properties(waiting_name_service PROPERTIES
  OUTPUT_NAME nss_tembrelwait PREFIX lib SUFFIX .so.2
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/name_service)
target_compile_options(waiting_name_service PRIVATE -fno-exceptions -fno-rtti)
target_link_options(waiting_name_service PRIVATE -Wl,--as-needed)

# The sysroot's glibc version, which the start-up report names when its
# loader runs the program.
file(GLOB sysroot_libc RELATIVE ${TEMBREL_GLIBC_SYSROOT}/lib/${TEMBREL_GLIBC_TRIPLE}
  ${TEMBREL_GLIBC_SYSROOT}/lib/${TEMBREL_GLIBC_TRIPLE}/libc-*.so)
string(REGEX REPLACE "^libc-(.*)\\.so$" "\\1" sysroot_glibc_version "${sysroot_libc}")

# The program, run two ways: by the sysroot's loader, with the sysroot's
# libraries after any the caller names in LD_LIBRARY_PATH (which the
# loader's --library-path would otherwise replace); and as this machine
# runs it, with its own C library.
set(on_old_glibc ${CMAKE_CURRENT_BINARY_DIR}/on_glibc_${sysroot_glibc_version}/tembrel)
set(sysroot_libraries ${TEMBREL_GLIBC_SYSROOT}/lib/${TEMBREL_GLIBC_TRIPLE})
file(GENERATE OUTPUT ${on_old_glibc}
  CONTENT "#!/bin/sh\nexec ${TEMBREL_GLIBC_EMULATOR} ${TEMBREL_GLIBC_SYSROOT}/${TEMBREL_GLIBC_LOADER} --library-path \"\${LD_LIBRARY_PATH:+\$LD_LIBRARY_PATH:}${sysroot_libraries}\" \"$<TARGET_FILE:tembrel>\" \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(TEMBREL_GLIBC_EMULATOR)
  set(on_machine_glibc ${CMAKE_CURRENT_BINARY_DIR}/on_machine_glibc/tembrel)
  file(GENERATE OUTPUT ${on_machine_glibc}
    CONTENT "#!/bin/sh\nexec ${TEMBREL_GLIBC_EMULATOR} \"$<TARGET_FILE:tembrel>\" \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(emulated_environment TEMBREL_RUNS_UNDER=qemu-user)
else()
  set(on_machine_glibc $<TARGET_FILE:tembrel>)
  set(emulated_environment)
endif()

add_test(NAME glibc.symbol_ceiling
  COMMAND ${install_checks}/check_symbol_ceiling.sh $<TARGET_FILE:tembrel> ${TEMBREL_GLIBC_SYSROOT} 2.28)

set(with_dns ${end_to_end}/dns/with_dns.sh ${dns_responder} $<TARGET_FILE:waiting_name_service>
    ${refuse_system_call})
foreach(glibc old machine)
  if(glibc STREQUAL old)
    set(suffix _on_glibc_${sysroot_glibc_version})
    set(program ${on_old_glibc})
    set(environment TEMBREL_LIBC_VERSION=${sysroot_glibc_version} ${emulated_environment})
  else()
    set(suffix _on_machine_glibc)
    set(program ${on_machine_glibc})
    set(environment ${emulated_environment})
  endif()
  list(APPEND environment TEMBREL_THREAD_STORAGE=${thread_storage})
  add_test(NAME end_to_end.linux${suffix}
    COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/linux
            ${end_to_end}/run_cases.sh ${end_to_end}/linux/cases.sh ${program})
  add_test(NAME end_to_end.dns${suffix}
    COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/dns ${with_dns}
            ${end_to_end}/run_cases.sh ${end_to_end}/dns/cases.sh ${program})
  add_test(NAME end_to_end.output_failures${suffix}
    COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/linux
            ${end_to_end}/output_failures.sh ${program} ${with_nonblocking_output})
  set_tests_properties(end_to_end.linux${suffix} end_to_end.dns${suffix} end_to_end.output_failures${suffix}
    PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 ENVIRONMENT "${environment}")
endforeach()

add_test(NAME install.destdir COMMAND ${install_checks}/check_install.sh ${PROJECT_BINARY_DIR} files)
add_test(NAME install.hardening COMMAND ${install_checks}/check_install.sh ${PROJECT_BINARY_DIR} hardening 2)
set_tests_properties(install.destdir install.hardening PROPERTIES SKIP_RETURN_CODE 77)
if(TEMBREL_GLIBC_EMULATOR)
  set_tests_properties(install.destdir PROPERTIES ENVIRONMENT "TEMBREL_EMULATOR=${TEMBREL_GLIBC_EMULATOR}")
endif()

# The RPM: its fields and files, rpmlint, and installed into an empty root.
add_test(NAME install.rpm
  COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/linux
          ${install_checks}/check_rpm.sh ${PROJECT_BINARY_DIR} ${CMAKE_SYSTEM_PROCESSOR} ${TEMBREL_GLIBC_EMULATOR})
set_tests_properties(install.rpm PROPERTIES SKIP_RETURN_CODE 77)

# The tarball for any glibc distribution, unpacked and run.
add_test(NAME install.tarball
  COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/linux
          ${install_checks}/check_tarball.sh ${PROJECT_BINARY_DIR}
          tembrel-${PROJECT_VERSION}-linux-${TEMBREL_TARBALL_ARCHITECTURE} ${TEMBREL_GLIBC_EMULATOR})
set_tests_properties(install.tarball PROPERTIES SKIP_RETURN_CODE 77)
