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
