# refuse_system_call (end_to_end/dns/refuse_system_call.c), built for the
# machine itself, also in a cross build: an emulator takes no seccomp
# filter from the program it runs, but one installed before it starts holds
# the emulator and its program alike. Sets refuse_system_call to its path.
find_program(TEMBREL_MACHINE_C_COMPILER NAMES cc gcc REQUIRED)
set(refuse_system_call ${CMAKE_CURRENT_BINARY_DIR}/machine/refuse_system_call)
set(refuse_system_call_source ${CMAKE_CURRENT_LIST_DIR}/end_to_end/dns/refuse_system_call.c)
add_custom_command(OUTPUT ${refuse_system_call}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/machine
  COMMAND ${TEMBREL_MACHINE_C_COMPILER} -O2 -Wall -o ${refuse_system_call} ${refuse_system_call_source}
  DEPENDS ${refuse_system_call_source}
  VERBATIM)
add_custom_target(refuse_system_call ALL DEPENDS ${refuse_system_call})
