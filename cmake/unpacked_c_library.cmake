# A foreign architecture's C library installs only in the very version of
# the machine's own, which Debian's ppc64el and s390x builds do not always
# keep up with: so scripts/install-dependencies.sh unpacks the release's,
# never installed, into /var/cache/tembrel/c-library/ARCHITECTURE. Where it
# could not, the cross compiler's copy stands in. Sets LOADER to that C
# library's loader LOADER_NAME, LIBRARY_PATH to the folders a program runs
# with (the cross compiler's copy of the C++ library among them), and
# CROSS_COPY to yes where it is the cross compiler's copy.
function(unpacked_c_library architecture triple loader_name loader library_path cross_copy)
  set(unpacked /var/cache/tembrel/c-library/${architecture})
  # Debian 12's package has its files in /lib, 13's in /usr/lib.
  find_path(folder ${loader_name}
    PATHS ${unpacked}/lib/${triple} ${unpacked}/usr/lib/${triple} /usr/${triple}/lib
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH NO_CACHE)
  string(REGEX REPLACE "/+$" "" folder "${folder}")
  if(folder STREQUAL /usr/${triple}/lib)
    message(NOTICE "The tests run ${architecture} programs on the cross compiler's copy of the C library, "
      "not on the release's (scripts/install-dependencies.sh could not unpack it): an earlier build, without its updates")
    set(${cross_copy} yes PARENT_SCOPE)
  else()
    set(${cross_copy} no PARENT_SCOPE)
  endif()
  set(${loader} ${folder}/${loader_name} PARENT_SCOPE)
  set(${library_path} ${folder}:/usr/${triple}/lib PARENT_SCOPE)
endfunction()
