// A library that holds TEMBREL_STORAGE_BYTES of thread-local storage,
// aligned to TEMBREL_STORAGE_ALIGNMENT bytes, as a sanitizer's runtime, a
// tracing agent or an allocator may when it is preloaded: the C library
// places it on every thread's stack. Like such
// libraries, it stands between the program and pthread_create; it says on
// standard error where a thread starts with less than 64 KiB of stack left
// below its first frame.
#include "tests/thread_stack.h"

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

extern "C" {
alignas(TEMBREL_STORAGE_ALIGNMENT) thread_local char tembrel_thread_storage[TEMBREL_STORAGE_BYTES];
}

namespace {

constexpr std::size_t kLeastStackLeft = 64 * 1024;

struct Start {
    void* (*routine)(void*);
    void* argument;
};

void* MeasureThenRun(void* started)
{
    const Start start = *static_cast<Start*>(started);
    std::free(started);
    if (StackLeftBelowThisFrame() < kLeastStackLeft) {
        static const char kMessage[] = "thread_storage: a thread started with less than 64 KiB of stack left\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    }
    return start.routine(start.argument);
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) noexcept
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    auto* start = static_cast<Start*>(std::malloc(sizeof(Start)));
    if (start == nullptr)
        return create(thread, attributes, routine, argument);
    *start = {routine, argument};
    return create(thread, attributes, MeasureThenRun, start);
}
