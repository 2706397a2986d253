# Read by cpack as it makes each package.

# The Debian package's and the RPM's prefix; the source package keeps the
# tree as it is.
if(CPACK_GENERATOR STREQUAL "DEB" OR CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

# dpkg-shlibdeps works out Depends from the libraries and symbols files of
# the architecture that dpkg-architecture names, which is the machine's own
# unless DEB_HOST_ARCH says otherwise: a cross build's package needs its
# target's (libc6:arm64 for arm64, and so on).
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()

# Where the target's C library is unpacked rather than installed, dpkg
# cannot tell dpkg-shlibdeps where it is: the program built is shown it
# (-S, its files and its package's symbols), as dpkg-shlibdeps shows a
# package being built the libraries beside it.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_TEMBREL_UNPACKED_C_LIBRARY)
  set(work ${CPACK_PACKAGE_DIRECTORY}/shlibdeps)
  file(WRITE ${work}/debian/control "")
  execute_process(COMMAND dpkg-shlibdeps -O -S${CPACK_TEMBREL_UNPACKED_C_LIBRARY} ${CPACK_TEMBREL_PROGRAM}
    WORKING_DIRECTORY ${work} OUTPUT_VARIABLE found RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no Depends for ${CPACK_TEMBREL_PROGRAM}: ${errors}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS ${CMAKE_MATCH_1})
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  file(REMOVE_RECURSE ${work})
endif()
