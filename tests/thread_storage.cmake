# Libraries of thread-local storage, for the DNS table's rows that preload
# them (end_to_end/dns/under_each_thread_storage.sh), in
# thread_storage/libstorage_ALIGNMENT_BYTES.so: from 56,064 to 66,048
# bytes, 128 apart, aligned as a char is, among them the sizes that left a
# 64 KiB stack only a few KiB; from 58,112 to 192,512 bytes, 8,960 apart,
# aligned to 64 KiB; and from 100,352 to 196,352 bytes, 32,000 apart,
# aligned to 128 KiB (more than a page of 64 KiB): the C library's placing
# of such storage in a stack costs up to several alignments more. Each
# says where a thread starts with less than 64 KiB of stack left
# (thread_storage.cpp). Built as the tool is, for its architecture, with
# nothing of the C++ runtime, which the loader of an older C library might
# not find. Sets thread_storage to the folder.
set(thread_storage ${CMAKE_CURRENT_BINARY_DIR}/thread_storage)
function(thread_storage_libraries alignment from to step)
  foreach(bytes RANGE ${from} ${to} ${step})
    set(library thread_storage_${alignment}_${bytes})
    add_library(${library} MODULE ${CMAKE_CURRENT_LIST_DIR}/end_to_end/dns/thread_storage.cpp)
    target_compile_definitions(${library} PRIVATE
      TEMBREL_STORAGE_BYTES=${bytes} TEMBREL_STORAGE_ALIGNMENT=${alignment})
    target_include_directories(${library} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${library} PRIVATE -fno-sanitize=all -fno-exceptions -fno-rtti)
    target_link_options(${library} PRIVATE -fno-sanitize=all -Wl,--as-needed)
    target_link_libraries(${library} PRIVATE ${CMAKE_DL_LIBS})
    set_target_properties(${library} PROPERTIES
      OUTPUT_NAME storage_${alignment}_${bytes} PREFIX lib SUFFIX .so LIBRARY_OUTPUT_DIRECTORY ${thread_storage})
  endforeach()
endfunction()
thread_storage_libraries(1 56064 66048 128)
thread_storage_libraries(65536 58112 192512 8960)
thread_storage_libraries(131072 100352 196352 32000)
