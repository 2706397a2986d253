# Sets CXX_FOLDERS to the C++ header folders that the C++ compiler COMPILER
# searches, in its order, and GCC_FOLDER to gcc's own (stddef.h and the
# like), for a toolchain that names every header folder itself
# (-nostdinc): its C headers are those of another C library than the
# compiler's.
function(compiler_header_folders compiler cxx_folders gcc_folder)
  execute_process(COMMAND ${compiler} -xc++ -E -v /dev/null
    OUTPUT_QUIET ERROR_VARIABLE search_report)
  string(REGEX MATCH "#include <...> search starts here:\n(.*)End of search list" search_list "${search_report}")
  string(REGEX MATCHALL "[^ \n]*c\\+\\+[^ \n]*" folders "${CMAKE_MATCH_1}")
  execute_process(COMMAND ${compiler} -print-file-name=include
    OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${cxx_folders} ${folders} PARENT_SCOPE)
  set(${gcc_folder} ${gcc_include} PARENT_SCOPE)
endfunction()
