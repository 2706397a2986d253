# The same sources make the same programs and packages wherever and whenever
# they are built: no folder name of the build machine goes into a program,
# and installed folders get the same modes whatever the builder's umask.
# (Times come from SOURCE_DATE_EPOCH, which scripts/release.sh sets from the
# release's last commit; CPack takes it from there.)
add_compile_options(
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
  -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
