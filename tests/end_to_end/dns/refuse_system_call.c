/*
 * usage: refuse_system_call CALL ERROR COMMAND [ARGUMENT...]
 *
 * Runs COMMAND with the system call CALL (statx or fstat) failing with ERROR
 * (ENOSYS or EPERM) and every other call allowed, as a sandbox's seccomp
 * filter makes it fail: a kernel older than the call, or a profile that
 * does not know it. Built for the machine itself, never the target of a cross
 * build: an emulator takes no filter from the program it runs, but one
 * installed before it starts holds the emulator and the program alike.
 */
#include <errno.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__)
#define OWN_ARCHITECTURE AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define OWN_ARCHITECTURE AUDIT_ARCH_AARCH64
#elif defined(__i386__)
#define OWN_ARCHITECTURE AUDIT_ARCH_I386
#elif defined(__arm__)
#define OWN_ARCHITECTURE AUDIT_ARCH_ARM
#else
#error the seccomp architecture of this machine is not named here
#endif

static const struct {
	const char *name;
	long number;
} calls[] = {{"statx", SYS_statx}, {"fstat", SYS_fstat}};

static const struct {
	const char *name;
	int number;
} errors[] = {{"ENOSYS", ENOSYS}, {"EPERM", EPERM}};

int main(int argc, char *argv[])
{
	long call = -1;
	int error = -1;
	size_t i;

	for (i = 0; argc > 3 && i < sizeof calls / sizeof calls[0]; i++)
		if (strcmp(argv[1], calls[i].name) == 0)
			call = calls[i].number;
	for (i = 0; argc > 3 && i < sizeof errors / sizeof errors[0]; i++)
		if (strcmp(argv[2], errors[i].name) == 0)
			error = errors[i].number;
	if (call < 0 || error < 0) {
		fprintf(stderr, "usage: refuse_system_call statx|fstat ENOSYS|EPERM COMMAND [ARGUMENT...]\n");
		return 2;
	}

	struct sock_filter filter[] = {
		BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
		BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, OWN_ARCHITECTURE, 1, 0),
		BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
		BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
		BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (unsigned)call, 0, 1),
		BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned)error),
		BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
	};
	struct sock_fprog program = {sizeof filter / sizeof filter[0], filter};
	if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
	    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
		perror("refuse_system_call: seccomp");
		return 1;
	}
	execvp(argv[3], argv + 3);
	perror("refuse_system_call");
	return 127;
}
