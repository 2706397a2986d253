# What a Windows user downloads: a zip (cpack -G ZIP in a Windows preset's
# build folder) that unpacks to a folder with the program, its manual as
# plain text and the copyright notice with its licence, both texts with CR
# LF line ends, and an installer (.msi) with the same files. Both are made from the Linux package's sources (the manual
# page rendered with its Windows parts, Debian's copyright file as plain
# text), so they cannot drift apart.

# The version, product and copyright that Windows shows in the program's
# properties (Details), compiled by mingw's windres.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/version.rc.in ${PROJECT_BINARY_DIR}/version.rc @ONLY)
target_sources(tembrel PRIVATE ${PROJECT_BINARY_DIR}/version.rc)
# The linker would stamp the image with the time it ran; without a stamp
# (0) the same sources make the same image.
target_link_options(tembrel PRIVATE -Wl,--no-insert-timestamp)

set(windows_manual ${PROJECT_BINARY_DIR}/tembrel.txt)
set(windows_copyright ${PROJECT_BINARY_DIR}/COPYRIGHT.txt)
set(windows_text ${PROJECT_SOURCE_DIR}/packaging/windows_text.sh)
add_custom_command(OUTPUT ${windows_manual}
  COMMAND ${windows_text} manual ${PROJECT_SOURCE_DIR}/doc/tembrel.1 ${windows_manual}
  DEPENDS ${windows_text} ${PROJECT_SOURCE_DIR}/doc/tembrel.1
  VERBATIM)
add_custom_command(OUTPUT ${windows_copyright}
  COMMAND ${windows_text} copyright ${PROJECT_SOURCE_DIR}/packaging/copyright ${windows_copyright}
  DEPENDS ${windows_text} ${PROJECT_SOURCE_DIR}/packaging/copyright
  VERBATIM)
add_custom_target(windows_texts ALL DEPENDS ${windows_manual} ${windows_copyright})

install(TARGETS tembrel RUNTIME DESTINATION .)
install(FILES ${windows_manual} ${windows_copyright} DESTINATION .)

set(CPACK_PACKAGE_VENDOR "The Tembrel authors")
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
# The installer, made from the zip's own files once CPack has made it.
set(CPACK_TEMBREL_WINDOWS_MSI ${PROJECT_SOURCE_DIR}/packaging/windows_msi.sh)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/windows_msi.cmake)
include(CPack)
