# The test helpers with a C++ runtime, for a build whose own C++ runtime
# cannot serve them (musl, an older glibc's sysroot): the broken DNS
# servers of the test bed and the non-blocking pipe's parent, built with
# the machine's own compiler, for the machine.
set(TEMBREL_MACHINE_CXX c++ CACHE STRING "The machine's C++ compiler, for test helpers that need a C++ runtime")
function(machine_program name source)
  set(program ${CMAKE_CURRENT_BINARY_DIR}/machine/${name})
  add_custom_command(OUTPUT ${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/machine
    COMMAND ${TEMBREL_MACHINE_CXX} -std=c++20 -O2 -pthread -o ${program} ${source}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(machine_${name} ALL DEPENDS ${program})
  set(${name} ${program} PARENT_SCOPE)
endfunction()
machine_program(dns_responder ${end_to_end}/dns/dns_responder.cpp)
machine_program(with_nonblocking_output ${end_to_end}/with_nonblocking_output.cpp)
