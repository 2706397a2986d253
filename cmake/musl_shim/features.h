/* libstdc++'s headers are configured for the GNU C Library and test its
   version with __GLIBC_PREREQ, which musl does not define: musl is no
   version of the GNU C Library. */
#include_next <features.h>
#ifndef __GLIBC_PREREQ
#define __GLIBC_PREREQ(major, minor) 0
#endif
