# Where an install puts the tool, its manual and its completion, and the
# Debian package made from that install.
include(GNUInstallDirs)

# Debian keeps manual pages and changelogs compressed, without a time stamp
# (gzip -n).
set(manual_page ${PROJECT_BINARY_DIR}/tembrel.1.gz)
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
foreach(pair "doc/tembrel.1;${manual_page}" "packaging/changelog;${changelog}")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${manual_page} ${changelog})

install(TARGETS tembrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/completion/tembrel
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME tembrel)
set(CPACK_PACKAGE_VENDOR "The Tembrel authors")
set(CPACK_PACKAGE_CONTACT "The Tembrel authors <tembrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look a host up through the system resolver")
set(CPACK_PACKAGE_DESCRIPTION
  "Tembrel resolves one host name forward, or one dotted IPv4 address in
reverse, through the same resolver that every program on the system uses:
the hosts file, DNS and every name service that nsswitch.conf configures.
It prints what its sockets layer reports about itself, the official name,
and numbered lists of the aliases and addresses, and names the resolver's
failure when there is one.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build's package is for its target, not for the machine it is
# built on; natively dpkg says which that is.
if(TEMBREL_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TEMBREL_DEBIAN_ARCHITECTURE})
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_options.cmake)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Where the target's C library is not installed (linux-cross.cmake), the
# package's Depends is worked out from the program (cpack_options.cmake).
if(TEMBREL_UNPACKED_C_LIBRARY)
  set(CPACK_TEMBREL_PROGRAM_FOR_DEPENDS ${PROJECT_BINARY_DIR}/tembrel)
endif()
# The linux-glibc presets make the RPMs too.
if(TEMBREL_GLIBC_SYSROOT)
  include(${PROJECT_SOURCE_DIR}/packaging/rpm.cmake)
endif()

# The source package, for cpack --config CPackSourceConfig.cmake: the
# source tree without version control, build folders or releases.
# scripts/release.sh makes the release's own from the committed files.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME tembrel-${PROJECT_VERSION})
# CPack matches each pattern against a file's whole path: the build folders
# and dist/ are anchored at the source folder (its name escaped), so that a
# clone inside a folder named build-something or dist keeps its files.
string(REGEX REPLACE "([][.*+?^$()|{}\\])" "\\\\\\\\\\1" source_folder "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "^${source_folder}/build[^/]*/" "^${source_folder}/dist/" "~$")
include(CPack)
