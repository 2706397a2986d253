# The tests of the linux-musl build. GoogleTest and its C++ runtime exist
# for the machine's C library only, so the unit tests stay with the glibc
# builds; here the tool itself is tested, as a musl program:
#   - every row of the Linux and DNS tables against reference_lookup, a C
#     program built with the same toolchain that asks the same musl the same
#     question, in the same namespace (compare_with_reference.sh);
#   - the musl behaviours worth pinning, against expected files per musl
#     version where they differ (end_to_end/musl/);
#   - that it runs in a root holding only itself, /etc/hosts and
#     /etc/resolv.conf, and the hardening that can be seen in it.
# For another architecture, the tool and the reference alike run under the
# target's qemu-user emulator (runnable).
enable_language(C)
set(end_to_end ${CMAKE_CURRENT_SOURCE_DIR}/end_to_end)

add_executable(reference_lookup end_to_end/reference_lookup.c)
runnable(tembrel tembrel_program)
runnable(reference_lookup reference_program)

include(machine_programs.cmake)
include(refuse_system_call.cmake)

# musl reads no nsswitch.conf, so the tables' own name service is never
# loaded: with_dns.sh is given no module, only a folder to name.
set(with_dns ${end_to_end}/dns/with_dns.sh ${dns_responder} ${CMAKE_CURRENT_BINARY_DIR}/no_name_service
    ${refuse_system_call})
set(compare ${end_to_end}/compare_with_reference.sh)
add_test(NAME end_to_end.linux_against_musl
  COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/linux
          ${compare} ${end_to_end}/linux/cases.sh ${reference_program} ${tembrel_program})
add_test(NAME end_to_end.dns_against_musl
  COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/dns ${with_dns}
          ${compare} ${end_to_end}/dns/cases.sh ${reference_program} ${tembrel_program})
add_test(NAME end_to_end.musl
  COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/dns ${with_dns}
          ${end_to_end}/run_cases.sh ${end_to_end}/musl/cases.sh ${tembrel_program})
add_test(NAME end_to_end.output_failures
  COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/linux
          ${end_to_end}/output_failures.sh ${tembrel_program} ${with_nonblocking_output})
add_test(NAME install.bare_root
  COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/linux
          ${CMAKE_CURRENT_SOURCE_DIR}/install/check_bare_root.sh $<TARGET_FILE:tembrel>)
add_test(NAME install.hardening_musl
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/check_static_hardening.sh $<TARGET_FILE:tembrel> ${CMAKE_OBJDUMP})
# musl reports no aliases from the hosts file.
set_tests_properties(end_to_end.output_failures PROPERTIES ENVIRONMENT HOSTS_FILE_ALIASES=no)
# The musl table expects the version that the target's own musl loader
# tells (musl:arm64, say, beside musl-dev:arm64): musl's name for the
# architecture, whose 32-bit ARM with hardware floating point is armhf.
string(REGEX REPLACE "-.*" "" musl_architecture ${TEMBREL_MUSL_TRIPLE})
if(TEMBREL_MUSL_TRIPLE MATCHES "^arm-.*hf$")
  set(musl_architecture armhf)
endif()
set(musl_table_environment TEMBREL_MUSL_LOADER=/lib/ld-musl-${musl_architecture}.so.1)
if(CMAKE_CROSSCOMPILING)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  list(APPEND musl_table_environment "TEMBREL_EMULATOR=${emulator}")
  # The rows that qemu-user cannot run as the tool alone (dns/cases.sh);
  # on musl the tool has no bound of its own on TCP exchanges, whose
  # watcher qemu-user would hold back. And the bare root, which holds the
  # emulator too: no binfmt_misc entry is assumed to start it.
  set_tests_properties(end_to_end.dns_against_musl PROPERTIES
    ENVIRONMENT "TEMBREL_RUNS_UNDER=qemu-user;TEMBREL_TCP_EXCHANGE_BOUND=no")
  set_tests_properties(install.bare_root PROPERTIES ENVIRONMENT "TEMBREL_EMULATOR=${emulator}")
endif()
set_tests_properties(end_to_end.musl PROPERTIES ENVIRONMENT "${musl_table_environment}")
set_tests_properties(end_to_end.linux_against_musl end_to_end.dns_against_musl end_to_end.musl
  end_to_end.output_failures install.bare_root install.hardening_musl
  PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
