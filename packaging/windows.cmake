# What a Windows user downloads: a zip (cpack -G ZIP in a Windows preset's
# build folder) that unpacks to a folder with the program, its manual as
# plain text and the copyright, both texts with CR LF line ends. The manual
# is the manual page rendered with its Windows parts, so the two cannot
# drift apart.
set(windows_manual ${PROJECT_BINARY_DIR}/tembrel.txt)
set(windows_copyright ${PROJECT_BINARY_DIR}/COPYRIGHT.txt)
set(windows_text ${PROJECT_SOURCE_DIR}/packaging/windows_text.sh)
add_custom_command(OUTPUT ${windows_manual}
  COMMAND ${windows_text} manual ${PROJECT_SOURCE_DIR}/doc/tembrel.1 ${windows_manual}
  DEPENDS ${windows_text} ${PROJECT_SOURCE_DIR}/doc/tembrel.1
  VERBATIM)
add_custom_command(OUTPUT ${windows_copyright}
  COMMAND ${windows_text} text ${PROJECT_SOURCE_DIR}/packaging/copyright ${windows_copyright}
  DEPENDS ${windows_text} ${PROJECT_SOURCE_DIR}/packaging/copyright
  VERBATIM)
add_custom_target(windows_texts ALL DEPENDS ${windows_manual} ${windows_copyright})

install(TARGETS tembrel RUNTIME DESTINATION .)
install(FILES ${windows_manual} ${windows_copyright} DESTINATION .)

set(CPACK_PACKAGE_VENDOR "The Tembrel authors")
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
