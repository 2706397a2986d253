// A library that holds TEMBREL_STORAGE_BYTES of thread-local storage, as a
// sanitizer's runtime, a tracing agent or an allocator may when it is
// preloaded: the C library places it on every thread's stack.
extern "C" {
thread_local char tembrel_thread_storage[TEMBREL_STORAGE_BYTES];
}
