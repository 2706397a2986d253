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
file(GLOB sysroot_libc RELATIVE ${TEMBREL_GLIBC_LIBRARIES} ${TEMBREL_GLIBC_LIBRARIES}/libc-*.so)
string(REGEX REPLACE "^libc-(.*)\\.so$" "\\1" sysroot_glibc_version "${sysroot_libc}")

# The program, run two ways: by the sysroot's loader and libraries; and as
# this machine runs it, with its own C library, which for another
# architecture is the one dpkg installed for it (libc6:arm64), found by
# qemu-user where the program names its loader, or where none is
# installed (ppc64el, s390x) the one unpacked for it.
# A wrapper runs the program under the emulator, if any, and with LOADER,
# if named, which takes the folders LIBRARIES after any the caller names in
# LD_LIBRARY_PATH (its --library-path would otherwise replace them).
function(glibc_wrapper wrapper loader libraries)
  set(run ${TEMBREL_GLIBC_EMULATOR})
  if(loader)
    list(APPEND run ${loader} --library-path "\"\${LD_LIBRARY_PATH:+\$LD_LIBRARY_PATH:}${libraries}\"")
  endif()
  list(JOIN run " " run)
  file(GENERATE OUTPUT ${wrapper}
    CONTENT "#!/bin/sh\nexec ${run} \"$<TARGET_FILE:tembrel>\" \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
set(on_old_glibc ${CMAKE_CURRENT_BINARY_DIR}/on_glibc_${sysroot_glibc_version}/tembrel)
glibc_wrapper(${on_old_glibc} ${TEMBREL_GLIBC_LOADER} ${TEMBREL_GLIBC_LIBRARIES})
# How the install checks run an installed program on this machine.
set(machine_runner ${TEMBREL_GLIBC_EMULATOR})
set(emulated_environment)
set(machine_environment)
if(TEMBREL_GLIBC_EMULATOR)
  get_filename_component(loader_name ${TEMBREL_GLIBC_LOADER} NAME)
  set(machine_loader)
  set(machine_libraries)
  if(NOT EXISTS /usr/lib/${TEMBREL_GLIBC_TRIPLE}/${loader_name})
    include(${PROJECT_SOURCE_DIR}/cmake/unpacked_c_library.cmake)
    unpacked_c_library(${TEMBREL_DEBIAN_ARCHITECTURE} ${TEMBREL_GLIBC_TRIPLE} ${loader_name}
      machine_loader machine_libraries machine_is_cross_copy)
    list(APPEND machine_runner ${machine_loader} --library-path ${machine_libraries})
    if(machine_is_cross_copy)
      set(machine_environment TEMBREL_C_LIBRARY_IS_CROSS_COPY=yes)
    endif()
  endif()
  set(on_machine_glibc ${CMAKE_CURRENT_BINARY_DIR}/on_machine_glibc/tembrel)
  glibc_wrapper(${on_machine_glibc} "${machine_loader}" "${machine_libraries}")
  list(APPEND emulated_environment TEMBREL_RUNS_UNDER=qemu-user)
else()
  set(on_machine_glibc $<TARGET_FILE:tembrel>)
endif()

add_test(NAME glibc.symbol_ceiling
  COMMAND ${install_checks}/check_symbol_ceiling.sh $<TARGET_FILE:tembrel> ${TEMBREL_GLIBC_LIBRARIES} 2.28)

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
    set(environment ${emulated_environment} ${machine_environment})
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
  list(JOIN machine_runner " " machine_runner_words)
  set_tests_properties(install.destdir PROPERTIES ENVIRONMENT "TEMBREL_EMULATOR=${machine_runner_words}")
endif()

# The RPM: its fields and files, rpmlint, and installed into an empty root.
add_test(NAME install.rpm
  COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/linux
          ${install_checks}/check_rpm.sh ${PROJECT_BINARY_DIR} ${CMAKE_SYSTEM_PROCESSOR} ${machine_runner})
set_tests_properties(install.rpm PROPERTIES SKIP_RETURN_CODE 77)

# The tarball for any glibc distribution, unpacked and run.
add_test(NAME install.tarball
  COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/linux
          ${install_checks}/check_tarball.sh ${PROJECT_BINARY_DIR}
          tembrel-${PROJECT_VERSION}-linux-${TEMBREL_TARBALL_ARCHITECTURE} ${machine_runner})
set_tests_properties(install.tarball PROPERTIES SKIP_RETURN_CODE 77)
