# Libraries that hold from 56,064 to 66,048 bytes of thread-local storage,
# 128 apart, in thread_storage/libstorage_BYTES.so, for the DNS table's rows
# that preload them (end_to_end/dns/under_each_thread_storage.sh): among
# them the sizes that left a 64 KiB stack only a few KiB. Each says where a
# thread starts with less than 64 KiB of stack left (thread_storage.cpp).
# Built as the tool is, for its architecture, with nothing of the C++
# runtime, which the loader of an older C library might not find. Sets
# thread_storage to the folder.
set(thread_storage ${CMAKE_CURRENT_BINARY_DIR}/thread_storage)
foreach(bytes RANGE 56064 66048 128)
  add_library(thread_storage_${bytes} MODULE ${CMAKE_CURRENT_LIST_DIR}/end_to_end/dns/thread_storage.cpp)
  target_compile_definitions(thread_storage_${bytes} PRIVATE TEMBREL_STORAGE_BYTES=${bytes})
  target_include_directories(thread_storage_${bytes} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(thread_storage_${bytes} PRIVATE -fno-sanitize=all -fno-exceptions -fno-rtti)
  target_link_options(thread_storage_${bytes} PRIVATE -fno-sanitize=all -Wl,--as-needed)
  target_link_libraries(thread_storage_${bytes} PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(thread_storage_${bytes} PROPERTIES
    OUTPUT_NAME storage_${bytes} PREFIX lib SUFFIX .so LIBRARY_OUTPUT_DIRECTORY ${thread_storage})
endforeach()
