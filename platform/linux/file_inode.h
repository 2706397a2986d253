// The inode of an open file, asked of the kernel with fstat, the one way
// of asking that every sandbox which lets a program open files allows
// (statx came with Linux 4.11, and some seccomp profiles still refuse it).
#pragma once

namespace platform {

// False, with nothing stored, where the kernel refuses.
bool InodeOf(int descriptor, unsigned long long* inode);

}  // namespace platform
