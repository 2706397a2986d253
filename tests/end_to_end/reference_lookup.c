/*
 * usage: reference_lookup NAME | reference_lookup A.B.C.D
 *
 * What any C program gets from its C library for the lookup tembrel makes:
 * the same address parse, then gethostbyname or gethostbyaddr, printed one
 * field a line for compare_with_reference.sh:
 *     call gethostbyname|gethostbyaddr
 *     name OFFICIAL_NAME        or  h_errno N  when the lookup failed
 *     alias ALIAS               one a line, in the entry's order
 *     address A.B.C.D           one a line, in the entry's order
 * Built with the toolchain of the tool it is compared with.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char *argv[])
{
	struct hostent *entry;
	in_addr_t address;
	struct in_addr each;
	char **p;

	if (argc < 2)
		return 1;
	address = inet_addr(argv[1]);
	if (address == INADDR_NONE) {
		printf("call gethostbyname\n");
		entry = gethostbyname(argv[1]);
	} else {
		printf("call gethostbyaddr\n");
		entry = gethostbyaddr(&address, sizeof address, AF_INET);
	}
	if (entry == NULL) {
		printf("h_errno %d\n", h_errno);
		return 0;
	}
	printf("name %s\n", entry->h_name ? entry->h_name : "(none)");
	for (p = entry->h_aliases; *p != NULL; p++)
		printf("alias %s\n", *p);
	for (p = entry->h_addr_list; *p != NULL; p++) {
		memset(&each, 0, sizeof each);
		memcpy(&each, *p, entry->h_length < 4 ? (size_t)entry->h_length : 4);
		printf("address %s\n", inet_ntoa(each));
	}
	return 0;
}
