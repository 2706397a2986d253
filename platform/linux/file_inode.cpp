// Through syscall(), which the program imports anyway, with the kernel's
// own record: 32-bit systems have fstat64, whose inode is 64 bits wide,
// others plain fstat. The C library's record has the same name, so this
// file includes none of its stat headers.
#include "platform/linux/file_inode.h"

#include <asm/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

bool InodeOf(int descriptor, unsigned long long* inode)
{
#if defined(__NR_fstat64)
    struct stat64 status {};
    if (syscall(__NR_fstat64, descriptor, &status) != 0)
        return false;
#else
    struct stat status {};
    if (syscall(__NR_fstat, descriptor, &status) != 0)
        return false;
#endif
    *inode = status.st_ino;
    return true;
}

}  // namespace platform
