/*
 * usage: floor NAME | floor A.B.C.D
 *
 * The least a host lookup can cost: the same address parse and the same one
 * resolver call that tembrel makes, the answer printed plainly, and nothing
 * else. The benchmark measures tembrel against it, built with the tool's
 * own hardening (CMakeLists.txt beside it).
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char *argv[])
{
	struct hostent *entry;
	in_addr_t address;
	char **p;

	if (argc < 2)
		return 1;
	address = inet_addr(argv[1]);
	if (address == INADDR_NONE)
		entry = gethostbyname(argv[1]);
	else
		entry = gethostbyaddr(&address, sizeof address, AF_INET);
	if (entry == NULL) {
		printf("failed: %d\n", h_errno);
		return 0;
	}
	printf("%s\n", entry->h_name ? entry->h_name : "(none)");
	for (p = entry->h_aliases; *p != NULL; p++)
		printf("alias %s\n", *p);
	for (p = entry->h_addr_list; *p != NULL; p++) {
		struct in_addr a;
		memcpy(&a, *p, sizeof a);
		printf("address %s\n", inet_ntoa(a));
	}
	return 0;
}
