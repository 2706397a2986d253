# The RPM of a linux-glibc preset (cpack -G RPM, with Debian's rpmbuild),
# for Fedora, RHEL and its rebuilds, openSUSE and Amazon Linux:
# tembrel-VERSION-1.ARCH.rpm with the .deb's files (the program, its manual
# page, completion, copyright and changelog) and nothing of Debian's: the
# lintian overrides are left out (packaging/without_debian_files.cmake).
# It owns only its own files and folder, and requires what rpmbuild finds
# the program takes from the C library (libc.so.6 and its symbol
# versions), nothing else. rpmlint's findings kept are in
# packaging/rpmlintrc, each with its reason.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Internet")
set(CPACK_RPM_PACKAGE_URL "https://example.org/tembrel")
set(CPACK_RPM_PACKAGE_SUMMARY "Look a host up through the system resolver")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# Installed where the Debian package puts it, not anywhere the installer says.
set(CPACK_PACKAGE_RELOCATABLE OFF)
# The standard folders belong to the system's own packages (filesystem,
# man-db's, bash-completion).
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  /usr/share/man /usr/share/man/man1 /usr/share/bash-completion /usr/share/bash-completion/completions)
# The changelog in RPM's form, made from the Debian one at configure time:
# its first entry's date and lines.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog debian_changelog)
set(rpm_changelog_lines)
foreach(line IN LISTS debian_changelog)
  if(line MATCHES "^ -- (.*)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    set(maintainer ${CMAKE_MATCH_1})
    set(day ${CMAKE_MATCH_2})
    set(month ${CMAKE_MATCH_3})
    set(year ${CMAKE_MATCH_4})
    break()
  elseif(line MATCHES "^  \\* (.*)")
    list(APPEND rpm_changelog_lines "- ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    (.*)")
    list(APPEND rpm_changelog_lines "  ${CMAKE_MATCH_1}")
  endif()
endforeach()
# The weekday RPM wants beside the date, as the Debian entry has it.
string(REGEX MATCH " -- .*  ([A-Z][a-z][a-z]), ${day} ${month} ${year}" weekday "${debian_changelog}")
set(weekday ${CMAKE_MATCH_1})
list(JOIN rpm_changelog_lines "\n" rpm_changelog_text)
file(WRITE ${PROJECT_BINARY_DIR}/rpm_changelog
  "* ${weekday} ${month} ${day} ${year} ${maintainer} - ${PROJECT_VERSION}-1\n${rpm_changelog_text}\n")
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm_changelog)
# The same RPM from the same sources, wherever and whenever it is built:
# every time is SOURCE_DATE_EPOCH, the build host a fixed name, and no
# build-id links (which the program's build id would name) are made. The
# loader's hash style (rtld(GNU_HASH)) is no library to require. The
# files are installed as CPack strips and gzip -n compresses them; rpm's
# own strip and compression (for the machine's architecture only) are not
# run on them.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible
%define packager ${CPACK_PACKAGE_CONTACT}
%define _build_id_links none
%define __requires_exclude ^rtld
%define __os_install_post %{nil}")
set(CPACK_RPM_SPEC_INSTALL_POST /bin/true)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/without_debian_files.cmake)
