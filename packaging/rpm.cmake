# The RPM of a linux-glibc preset (cpack -G RPM, with Debian's rpmbuild),
# for Fedora, RHEL and its rebuilds, openSUSE and Amazon Linux:
# tembrel-VERSION-1.ARCH.rpm with the .deb's files (the program, its manual
# page, completion, copyright and changelog).
# It owns only its own files and folder, and requires what rpmbuild finds
# the program takes from the C library (libc.so.6 and its symbol
# versions), nothing else. rpmlint's findings kept are in
# packaging/rpmlint.toml, each with its reason.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Internet")
set(CPACK_RPM_PACKAGE_URL "https://example.org/tembrel")
set(CPACK_RPM_PACKAGE_SUMMARY "Look a host up through the system resolver")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# Its folder is as the system's own are, whatever the umask of the build.
set(CPACK_RPM_DEFAULT_DIR_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Installed where the Debian package puts it, not anywhere the installer says.
set(CPACK_PACKAGE_RELOCATABLE OFF)
# The standard folders belong to the system's own packages (filesystem,
# man-db's, bash-completion).
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  /usr/share/man /usr/share/man/man1 /usr/share/bash-completion /usr/share/bash-completion/completions)
# The changelog in RPM's form, made from the Debian one at configure time:
# its first entry's lines and trailer. Worked on as one text, since a list
# would split a line at its semicolons.
file(READ ${PROJECT_SOURCE_DIR}/packaging/changelog debian_changelog)
string(FIND "${debian_changelog}" "\n -- " trailer_at)
string(SUBSTRING "${debian_changelog}" 0 ${trailer_at} entry)
string(REGEX REPLACE "^[^\n]*\n\n" "" entry "${entry}")
string(REGEX REPLACE "(^|\n)  \\* " "\\1- " entry "${entry}")
string(REGEX REPLACE "\n    " "\n  " entry "${entry}")
string(REGEX REPLACE "\n+$" "" entry "${entry}")
string(SUBSTRING "${debian_changelog}" ${trailer_at} -1 trailer)
string(REGEX MATCH "^\n -- ([^\n]*)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) " trailer "${trailer}")
file(WRITE ${PROJECT_BINARY_DIR}/rpm_changelog
  "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} ${CMAKE_MATCH_5} ${CMAKE_MATCH_1} - ${PROJECT_VERSION}-1\n${entry}\n")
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
