# Run by CPack once it has made a Windows zip: the installer from each zip
# (packaging/windows_msi.sh), in the folder that the zip is copied to.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    execute_process(COMMAND ${CPACK_TEMBREL_WINDOWS_MSI} ${package} ${CPACK_PACKAGE_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
