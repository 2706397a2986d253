// The inode of an open file, asked of the kernel the ways the C library
// itself asks for a file's status, one after another: whatever sandbox
// lets the program start lets it make one of them, since the loader needs
// one to open the C library. (statx came with Linux 4.11, and some
// seccomp profiles still refuse it; allow-lists traced from programs on
// 64-bit systems name newfstatat rather than fstat.)
#pragma once

namespace platform {

// False, with nothing stored, where the kernel refuses every way.
bool InodeOf(int descriptor, unsigned long long* inode);

}  // namespace platform
