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
 * Names are escaped as the tool shows them: a byte outside printable ASCII
 * as \DDD, a backslash as \\, so that each stays on its line.
 * Built with the toolchain of the tool it is compared with.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <stdio.h>
#include <string.h>

static void print_field(const char *field, const char *text)
{
	const unsigned char *byte;

	printf("%s ", field);
	for (byte = (const unsigned char *)text; *byte != '\0'; byte++) {
		if (*byte < 0x20 || *byte >= 0x7F)
			printf("\\%03d", *byte);
		else if (*byte == '\\')
			printf("\\\\");
		else
			putchar(*byte);
	}
	putchar('\n');
}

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
	print_field("name", entry->h_name ? entry->h_name : "(none)");
	for (p = entry->h_aliases; *p != NULL; p++)
		print_field("alias", *p);
	for (p = entry->h_addr_list; *p != NULL; p++) {
		memset(&each, 0, sizeof each);
		memcpy(&each, *p, entry->h_length < 4 ? (size_t)entry->h_length : 4);
		printf("address %s\n", inet_ntoa(each));
	}
	return 0;
}
