# The tool against the name services that users run besides files and dns,
# each from its release's own packages, unpacked in the test's namespace
# (end_to_end/name_services/with_packages.sh): for each module a table of
# rows, each compared field by field, and in time, with what a plain C
# program gets (reference_lookup) in the same namespace. Only the machine's
# own build can load the machine's modules, and a sanitizer's start-up
# would swamp the comparison of times.
set(TEMBREL_NAME_SERVICE_PACKAGES /var/cache/tembrel/name-services CACHE PATH
    "Where scripts/install-dependencies.sh test fetches the name service modules' packages")
enable_language(C)
add_executable(reference_lookup end_to_end/reference_lookup.c)
set(name_services ${end_to_end}/name_services)

# name_service_test(MODULE): the table name_services/MODULE/cases.sh, run
# by name_services/MODULE/run.sh (which starts and ends the module's
# daemons) in the DNS test bed, with its files, and with the module's
# packages laid over the namespace's files.
function(name_service_test module)
  add_test(NAME name_service.${module}
    COMMAND ${end_to_end}/in_namespace.sh ${end_to_end}/dns ${with_dns}
            ${name_services}/with_packages.sh ${TEMBREL_NAME_SERVICE_PACKAGES}/${module}
            ${name_services}/${module}/run.sh
            ${end_to_end}/compare_with_reference.sh ${name_services}/${module}/cases.sh
            $<TARGET_FILE:reference_lookup> ${tembrel_program})
  set_tests_properties(name_service.${module} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endfunction()

name_service_test(myhostname)
name_service_test(ldap)
name_service_test(nscd)
name_service_test(resolve)
name_service_test(mdns)
