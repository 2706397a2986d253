// usage: dns_responder RCODE|silent ADDRESS
//
// A DNS server on ADDRESS port 53 that answers every query with the error
// RCODE (2 for SERVFAIL, 5 for REFUSED, ...), or never answers at all: the
// broken upstreams of the DNS test bed. It ends by itself after two
// minutes, in case nobody stops it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dns_responder RCODE|silent ADDRESS\n");
        return 2;
    }
    const bool answers = std::strcmp(argv[1], "silent") != 0;
    const int rcode = answers ? std::atoi(argv[1]) & 0x0F : 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    const int server = socket(AF_INET, SOCK_DGRAM, 0);
    if (inet_pton(AF_INET, argv[2], &address.sin_addr) != 1 ||
        bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("dns_responder");
        return 1;
    }
    const std::time_t end = std::time(nullptr) + 120;
    pollfd waiting{server, POLLIN, 0};
    while (std::time(nullptr) < end) {
        if (poll(&waiting, 1, 1000) <= 0)
            continue;
        unsigned char message[512];
        sockaddr_in client{};
        socklen_t clientLength = sizeof client;
        const ssize_t length = recvfrom(server, message, sizeof message, 0,
                                        reinterpret_cast<sockaddr*>(&client), &clientLength);
        if (!answers || length < 12)
            continue;
        // Same id and question; a response (QR), recursion available, the error.
        message[2] |= 0x80;
        message[3] = static_cast<unsigned char>(0x80 | rcode);
        std::memset(message + 6, 0, 6);  // no answer, authority or additional records
        sendto(server, message, static_cast<std::size_t>(length), 0,
               reinterpret_cast<sockaddr*>(&client), clientLength);
    }
    return 0;
}
