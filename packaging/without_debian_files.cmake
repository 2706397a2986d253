# Run by CPack once it has installed the files to package: every package
# but the Debian one leaves out lintian's overrides, which only Debian's
# lintian reads, and their folder.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB_RECURSE installed LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
  list(FILTER installed INCLUDE REGEX "/share/lintian$")
  if(installed)
    file(REMOVE_RECURSE ${installed})
  endif()
endif()
