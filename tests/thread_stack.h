// How much stack the calling thread has left below its caller's frame, by
// the extent of the stack as the C library reports it; 0 where it cannot
// tell. For tests that measure the stack a thread starts with.
#pragma once

#include <pthread.h>

#include <cstddef>

inline std::size_t StackLeftBelowThisFrame()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* lowest = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    pthread_attr_destroy(&attributes);
    return known ? static_cast<std::size_t>(static_cast<char*>(__builtin_frame_address(0)) -
                                            static_cast<char*>(lowest))
                 : 0;
}
