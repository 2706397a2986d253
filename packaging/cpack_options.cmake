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

# Where the target's C library is not installed, dpkg-shlibdeps has no
# symbols of it to read: Depends names the newest symbol version that the
# program takes from the C library, which is what it needs of it.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_TEMBREL_PROGRAM_FOR_DEPENDS)
  execute_process(COMMAND readelf --dyn-syms --dynamic --wide ${CPACK_TEMBREL_PROGRAM_FOR_DEPENDS}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  string(REGEX MATCHALL "@GLIBC_[0-9.]+" versions "${symbols}")
  string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]*\\]" needed "${symbols}")
  list(FILTER needed EXCLUDE REGEX "\\[libc\\.so\\.6\\]")
  if(NOT status EQUAL 0 OR NOT versions OR needed)
    message(FATAL_ERROR "readelf found no symbol of the C library in ${CPACK_TEMBREL_PROGRAM_FOR_DEPENDS}, "
      "or a library besides it, whose package Depends would not name: ${needed}")
  endif()
  list(TRANSFORM versions REPLACE "^@GLIBC_" "")
  list(SORT versions COMPARE NATURAL ORDER DESCENDING)
  list(GET versions 0 newest)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
