// Through syscall(), which the program imports anyway, with the kernel's
// own records: 32-bit systems have fstat64 and fstatat64, whose inode is
// 64 bits wide, others fstat and newfstatat. The C library's record has
// the same name, so this file includes none of its stat headers.
#include "platform/linux/file_inode.h"

#include <asm/stat.h>
#include <linux/fcntl.h>
#include <linux/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

#if defined(__NR_fstat64)
using KernelStatus = struct stat64;
constexpr long kStatusOfDescriptor = __NR_fstat64;
constexpr long kStatusAt = __NR_fstatat64;
#else
using KernelStatus = struct stat;
constexpr long kStatusOfDescriptor = __NR_fstat;
constexpr long kStatusAt = __NR_newfstatat;
#endif

}  // namespace

bool InodeOf(int descriptor, unsigned long long* inode)
{
    KernelStatus status{};
    if (syscall(kStatusOfDescriptor, descriptor, &status) == 0 ||
        syscall(kStatusAt, descriptor, "", &status, AT_EMPTY_PATH) == 0) {
        *inode = status.st_ino;
        return true;
    }
    struct statx extended {};
    if (syscall(__NR_statx, descriptor, "", AT_EMPTY_PATH, STATX_INO, &extended) == 0) {
        *inode = extended.stx_ino;
        return true;
    }
    return false;
}

}  // namespace platform
