// usage: dns_responder BEHAVIOUR ADDRESS
//
// A DNS server on ADDRESS port 53, over UDP and TCP, that behaves as the
// DNS test bed needs:
//     RCODE        answers every query with that error (2 SERVFAIL, 5 REFUSED...)
//     silent       never answers
//     tcp-silent   says over UDP, after half a second, that the answer is
//                  truncated; over TCP takes the query and never answers
//     tcp-short    truncated over UDP; over TCP announces a longer answer
//                  than it sends, and sends no more
//     tcp-full     truncated over UDP; its TCP queue is kept full, so a
//                  connection to it is never made
//     tcp-slow-connect
//                  truncated over UDP; its TCP queue is kept full until
//                  the kernel has dropped the first connection request
//                  that follows, however late it comes, so a connection
//                  is made only when the client sends that request again
//                  (after a second); then answers at once
//     slow-udp     answers an A query with 10.0.9.15 after 1.5 s
//     slow-tcp     truncated over UDP; over TCP answers as slow-udp does
//     tcp-soon     truncated over UDP; over TCP answers as slow-udp does,
//                  after 0.5 s
//     tcp-late     truncated over UDP after 1.05 s; over TCP answers as
//                  slow-udp does after 1.5 s, half a second before a 2 s
//                  time-out ends
//     tcp-trickle  truncated over UDP; over TCP answers as slow-udp does,
//                  but at once, with 13 KB of text records after the
//                  address, 400 bytes every tenth of a second (3.3 s)
//     tcp-drip     truncated over UDP; over TCP announces the longest
//                  answer and sends a byte of it every half second, for as
//                  long as the connection lasts
//     wrong-type   answers every query with a TXT record
//     odd-pointer  answers a PTR query with a name whose labels hold a
//                  tab, a newline and a backslash:
//                  tab<TAB>here.new<LF>line.back\slash.tembrel.test
//                  and an A query with a CNAME to that name, and its
//                  address
// Otherwise a query that is not for an A record gets an answer without
// records. It ends when its standard input does, so the test that starts
// it holds the other end of a pipe: when the test ends, so does this.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr unsigned char kTruncated = 0x02;  // TC, in the third header byte
constexpr std::chrono::milliseconds kSlowAnswerDelay{1500};
constexpr std::chrono::milliseconds kLateAnswerDelay{1500};
constexpr std::chrono::milliseconds kSoonAnswerDelay{500};
// Opens the client's TCP socket a second into its lookup, between two
// tenths of a second: a clock that counted from the lookup's start, or in
// tenths from it, would cut the exchange a second early.
constexpr std::chrono::milliseconds kLateTruncationDelay{1050};
// A C library that asks several servers at once (musl) has the others'
// answers before this one's truncated one.
constexpr std::chrono::milliseconds kSilentTruncationDelay{500};
constexpr unsigned char kSlowAddress[] = {10, 0, 9, 15};
// In the wire's form, labels with their lengths before them: no escape
// is needed there, so any byte can be in a label.
constexpr char kOddName[] = "\x08tab\there\x08new\nline\x0A" "back\\slash\x07tembrel\x04test";
// A trickle: what a link of 4,000 bytes a second delivers, a tenth of a
// second at a time; a drip: too little, too rarely, to be an answer.
constexpr std::size_t kTrickleRecords = 48;
constexpr std::size_t kTrickleChunk = 400;
constexpr std::chrono::milliseconds kTrickleInterval{100};
constexpr int kDripIntervalMilliseconds = 500;

enum class Behaviour {
    Error, Silent, TcpSilent, TcpShort, TcpFull, TcpSlowConnect, SlowUdp, SlowTcp, TcpSoon, TcpLate, TcpTrickle,
    TcpDrip, WrongType, OddPointer
};

// What an answer holds besides the question: nothing, an address for an A
// query, a text record whatever the question, or an odd name for a PTR
// query.
enum class Record { None, Address, Text, OddPointer };

struct Options {
    Behaviour behaviour;
    int rcode;
};

struct NamedBehaviour {
    std::string_view name;
    Behaviour behaviour;
};

constexpr NamedBehaviour kNamedBehaviours[] = {
    {"silent", Behaviour::Silent},       {"tcp-silent", Behaviour::TcpSilent},
    {"tcp-short", Behaviour::TcpShort},  {"tcp-full", Behaviour::TcpFull},
    {"tcp-slow-connect", Behaviour::TcpSlowConnect},
    {"slow-udp", Behaviour::SlowUdp},    {"slow-tcp", Behaviour::SlowTcp},
    {"tcp-soon", Behaviour::TcpSoon},
    {"tcp-late", Behaviour::TcpLate},    {"tcp-trickle", Behaviour::TcpTrickle},
    {"tcp-drip", Behaviour::TcpDrip},    {"wrong-type", Behaviour::WrongType},
    {"odd-pointer", Behaviour::OddPointer},
};

// A behaviour's name, or else an error code.
Options ParseBehaviour(const std::string& text)
{
    for (const NamedBehaviour& named : kNamedBehaviours) {
        if (text == named.name)
            return {named.behaviour, 0};
    }
    return {Behaviour::Error, std::atoi(text.c_str()) & 0x0F};
}

// The length of the header and question, or 0 for a malformed query.
std::size_t QuestionEnd(const std::string& query)
{
    std::size_t at = kHeaderSize;
    while (at < query.size() && query[at] != 0)
        at += 1 + static_cast<unsigned char>(query[at]);
    at += 1 + 4;  // the root label, then type and class
    return at <= query.size() ? at : 0;
}

// A response to QUERY with RCODE: same id and question, recursion
// available, FLAGS added to the third header byte, and RECORD.
std::string Response(const std::string& query, int rcode, unsigned char flags, Record record)
{
    const std::size_t questionEnd = QuestionEnd(query);
    std::string message = query.substr(0, questionEnd);
    message[2] = static_cast<char>(message[2] | 0x80 | flags);
    message[3] = static_cast<char>(0x80 | rcode);
    std::memset(message.data() + 6, 0, 6);  // no answer, authority or additional records
    const bool asksForAddress = query[questionEnd - 4] == 0 && query[questionEnd - 3] == 1;
    const bool asksForName = query[questionEnd - 4] == 0 && query[questionEnd - 3] == 12;
    if (record == Record::Address && asksForAddress) {
        message[7] = 1;
        // The question's name, type A, class IN, one hour, four bytes.
        const char answer[] = {'\xC0', 12, 0, 1, 0, 1, 0, 0, 0x0E, 0x10, 0, 4};
        message.append(answer, sizeof answer);
        message.append(reinterpret_cast<const char*>(kSlowAddress), sizeof kSlowAddress);
    } else if (record == Record::OddPointer && asksForName) {
        message[7] = 1;
        // The question's name, type PTR, class IN, one hour, the name with
        // its root label.
        const char answer[] = {'\xC0', 12, 0, 12, 0, 1, 0, 0, 0x0E, 0x10, 0, sizeof kOddName};
        message.append(answer, sizeof answer);
        message.append(kOddName, sizeof kOddName);
    } else if (record == Record::OddPointer && asksForAddress) {
        message[7] = 2;
        // The question's name, type CNAME, class IN, one hour, the name;
        // then the name, type A, class IN, one hour, four bytes.
        const char alias[] = {'\xC0', 12, 0, 5, 0, 1, 0, 0, 0x0E, 0x10, 0, sizeof kOddName};
        message.append(alias, sizeof alias);
        message.append(kOddName, sizeof kOddName);
        message.append(kOddName, sizeof kOddName);
        const char address[] = {0, 1, 0, 1, 0, 0, 0x0E, 0x10, 0, 4};
        message.append(address, sizeof address);
        message.append(reinterpret_cast<const char*>(kSlowAddress), sizeof kSlowAddress);
    } else if (record == Record::Text) {
        message[7] = 1;
        // The question's name, type TXT, class IN, one hour, one string.
        const char answer[] = {'\xC0', 12, 0, 16, 0, 1, 0, 0, 0x0E, 0x10, 0, 5, 4, 't', 'e', 'x', 't'};
        message.append(answer, sizeof answer);
    }
    return message;
}

// RESPONSE with text records of 255 bytes in its additional section,
// which a resolver looking for addresses reads past.
std::string Padded(std::string response, std::size_t records)
{
    response[11] = static_cast<char>(records);
    for (std::size_t at = 0; at < records; ++at) {
        // The question's name, type TXT, class IN, one hour, one string.
        const char record[] = {'\xC0', 12, 0, 16, 0, 1, 0, 0, 0x0E, 0x10, 1, 0, '\xFF'};
        response.append(record, sizeof record);
        response.append(255, 'x');
    }
    return response;
}

// The answer proper, the same over UDP and TCP: an error, a text record,
// or, after a pause, the address.
std::string Answer(const std::string& query, const Options& options)
{
    switch (options.behaviour) {
    case Behaviour::Error:
        return Response(query, options.rcode, 0, Record::None);
    case Behaviour::WrongType:
        return Response(query, 0, 0, Record::Text);
    case Behaviour::OddPointer:
        return Response(query, 0, 0, Record::OddPointer);
    case Behaviour::TcpSlowConnect:
        return Response(query, 0, 0, Record::Address);
    case Behaviour::TcpSoon:
        std::this_thread::sleep_for(kSoonAnswerDelay);
        return Response(query, 0, 0, Record::Address);
    case Behaviour::TcpLate:
        std::this_thread::sleep_for(kLateAnswerDelay);
        return Response(query, 0, 0, Record::Address);
    default:
        std::this_thread::sleep_for(kSlowAnswerDelay);
        return Response(query, 0, 0, Record::Address);
    }
}

// Behaviours that answer over TCP only, and over UDP say it is truncated.
bool AnswersOverTcpOnly(Behaviour behaviour)
{
    return behaviour == Behaviour::TcpSilent || behaviour == Behaviour::TcpShort ||
           behaviour == Behaviour::TcpFull || behaviour == Behaviour::TcpSlowConnect ||
           behaviour == Behaviour::SlowTcp || behaviour == Behaviour::TcpSoon || behaviour == Behaviour::TcpLate ||
           behaviour == Behaviour::TcpTrickle || behaviour == Behaviour::TcpDrip;
}

// Returns whether it answered a query.
bool AnswerUdp(int server, const Options& options)
{
    char buffer[512];
    sockaddr_in client{};
    socklen_t clientLength = sizeof client;
    const ssize_t length = recvfrom(server, buffer, sizeof buffer, 0,
                                    reinterpret_cast<sockaddr*>(&client), &clientLength);
    const std::string query(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    if (options.behaviour == Behaviour::Silent || QuestionEnd(query) == 0)
        return false;
    const std::string response = AnswersOverTcpOnly(options.behaviour)
                                     ? Response(query, 0, kTruncated, Record::None)
                                     : Answer(query, options);
    if (options.behaviour == Behaviour::TcpLate)
        std::this_thread::sleep_for(kLateTruncationDelay);
    if (options.behaviour == Behaviour::TcpSilent)
        std::this_thread::sleep_for(kSilentTruncationDelay);
    sendto(server, response.data(), response.size(), 0,
           reinterpret_cast<sockaddr*>(&client), clientLength);
    return true;
}

// Over TCP every message goes with its length in two bytes before it.
std::string Framed(const std::string& message, std::size_t announcedLength)
{
    const char prefix[] = {static_cast<char>(announcedLength >> 8),
                           static_cast<char>(announcedLength & 0xFF)};
    return std::string(prefix, 2) + message;
}

void SendFramed(int connection, const std::string& message, std::size_t announcedLength)
{
    const std::string framed = Framed(message, announcedLength);
    send(connection, framed.data(), framed.size(), MSG_NOSIGNAL);
}

// Sends MESSAGE a piece at a time, as a slow link delivers it.
void Trickle(int connection, const std::string& message)
{
    for (std::size_t at = 0; at < message.size(); at += kTrickleChunk) {
        const std::string piece = message.substr(at, kTrickleChunk);
        if (send(connection, piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size()))
            return;
        std::this_thread::sleep_for(kTrickleInterval);
    }
}

// A byte every half second until the client goes, or the test ends.
void Drip(int connection)
{
    for (;;) {
        pollfd testEnds{0, POLLIN, 0};
        if (poll(&testEnds, 1, kDripIntervalMilliseconds) != 0 || send(connection, "x", 1, MSG_NOSIGNAL) != 1)
            return;
    }
}

// Returns whether the connection is to stay open, unanswered.
bool AnswerTcp(int connection, const Options& options)
{
    unsigned char prefix[2];
    if (recv(connection, prefix, 2, MSG_WAITALL) != 2)
        return false;
    std::string query(static_cast<std::size_t>(prefix[0] << 8 | prefix[1]), '\0');
    if (recv(connection, query.data(), query.size(), MSG_WAITALL) !=
            static_cast<ssize_t>(query.size()) ||
        QuestionEnd(query) == 0)
        return false;
    switch (options.behaviour) {
    case Behaviour::Silent:
    case Behaviour::TcpSilent:
    case Behaviour::TcpFull:
        return true;
    case Behaviour::TcpShort: {
        const std::string response = Response(query, 0, 0, Record::None);
        SendFramed(connection, response, response.size() + 100);
        return true;
    }
    case Behaviour::TcpTrickle: {
        const std::string response = Padded(Response(query, 0, 0, Record::Address), kTrickleRecords);
        Trickle(connection, Framed(response, response.size()));
        return false;
    }
    case Behaviour::TcpDrip: {
        const std::string response = Response(query, 0, 0, Record::None);
        SendFramed(connection, response.substr(0, 1), 0xFFFF);
        Drip(connection);
        return false;
    }
    default: {
        const std::string response = Answer(query, options);
        SendFramed(connection, response, response.size());
        return false;
    }
    }
}

int BoundSocket(int type, const sockaddr_in& address, int backlog)
{
    const int server = socket(AF_INET, type, 0);
    const int reuse = 1;
    setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (server < 0 || bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (type == SOCK_STREAM && listen(server, backlog) != 0)) {
        std::perror("dns_responder");
        std::exit(1);
    }
    return server;
}

// How many connection requests the kernel has dropped in this network
// namespace because a listener's queue was full.
long ListenOverflows()
{
    std::ifstream netstat("/proc/net/netstat");
    std::string names;
    std::string values;
    while (std::getline(netstat, names) && std::getline(netstat, values)) {
        if (names.rfind("TcpExt:", 0) != 0)
            continue;
        std::istringstream nameWords(names);
        std::istringstream valueWords(values);
        std::string name;
        std::string value;
        while (nameWords >> name && valueWords >> value) {
            if (name == "ListenOverflows")
                return std::atol(value.c_str());
        }
    }
    return -1;
}

// A listener with a queue of none, filled by a connection of its own that
// is never answered: the kernel drops every other connection request
// until the queue is emptied.
class HeldQueue {
public:
    HeldQueue(int listener, const sockaddr_in& address) : listener_(listener), address_(address) {}

    bool held() const { return filler_ >= 0; }

    void Fill()
    {
        filler_ = socket(AF_INET, SOCK_STREAM, 0);
        connect(filler_, reinterpret_cast<const sockaddr*>(&address_), sizeof address_);
    }

    void Empty()
    {
        const int accepted = accept(listener_, nullptr, nullptr);
        if (accepted >= 0)
            close(accepted);
        close(filler_);
        filler_ = -1;
    }

private:
    int listener_;
    sockaddr_in address_;
    int filler_ = -1;
};

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dns_responder BEHAVIOUR ADDRESS\n");
        return 2;
    }
    const Options options = ParseBehaviour(argv[1]);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    if (inet_pton(AF_INET, argv[2], &address.sin_addr) != 1) {
        std::fprintf(stderr, "dns_responder: %s is not an IPv4 address\n", argv[2]);
        return 2;
    }
    const int udp = BoundSocket(SOCK_DGRAM, address, 0);
    const bool full = options.behaviour == Behaviour::TcpFull;
    const bool slowConnect = options.behaviour == Behaviour::TcpSlowConnect;
    const int tcp = BoundSocket(SOCK_STREAM, address, full || slowConnect ? 0 : 16);
    HeldQueue queue(tcp, address);
    if (full || slowConnect)
        queue.Fill();
    std::vector<int> heldOpen;
    long overflowsBefore = -1;  // counted at a query while the queue is held

    for (;;) {
        // A held queue is never ready: its listener is left out.
        pollfd waiting[] = {{udp, POLLIN, 0}, {queue.held() ? -1 : tcp, POLLIN, 0}, {0, POLLIN, 0}};
        const bool awaitingDrop = slowConnect && queue.held() && overflowsBefore >= 0;
        if (poll(waiting, 3, awaitingDrop ? 20 : -1) < 0)
            continue;
        if (waiting[2].revents != 0) {
            char ignored;
            if (read(0, &ignored, 1) <= 0)
                return 0;  // the test has ended
        }
        if (awaitingDrop && ListenOverflows() > overflowsBefore) {
            queue.Empty();
            overflowsBefore = -1;
        }
        if (waiting[0].revents & POLLIN) {
            // Counted before the answer goes out: the client may connect,
            // and be dropped, before this process runs again.
            const long overflows = slowConnect && queue.held() && overflowsBefore < 0 ? ListenOverflows() : -1;
            if (AnswerUdp(udp, options) && overflows >= 0)
                overflowsBefore = overflows;
        }
        if (waiting[1].revents & POLLIN) {
            const int connection = accept(tcp, nullptr, nullptr);
            if (connection < 0)
                continue;
            if (AnswerTcp(connection, options))
                heldOpen.push_back(connection);
            else
                close(connection);
            if (slowConnect)
                queue.Fill();
        }
    }
}
