#include "lookup/lookup_host.h"

#include "platform/sockets.h"
#include "report/line_writer.h"
#include "report/texts.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// An address entry holds h_length bytes. Only the first four make an IPv4
// address, and a shorter entry leaves the rest zero: never read past it.
in_addr AddressOfEntry(const char* entry, int length)
{
    in_addr address{};
    std::memcpy(&address, entry, static_cast<std::size_t>(std::clamp(length, 0, 4)));
    return address;
}

// The sockets layer's codes start at WSABASEERR; the offset is what users
// look up. Wide arithmetic, since a code may be anything the layer returns.
void ReportFailure(std::string_view failedCall)
{
    const long long offset = static_cast<long long>(platform::WSAGetLastError()) - WSABASEERR;
    WriteLine(failedCall, offset);
}

void ReportPrimaryAddress(const hostent& entry)
{
    if (entry.h_addr_list[0] == nullptr) {
        WriteLine(texts::kNoAddress);
        return;
    }
    const char* text = platform::inet_ntoa(AddressOfEntry(entry.h_addr_list[0], entry.h_length));
    WriteLine(texts::kPrimaryAddressLabel, text != nullptr ? std::string_view(text) : texts::kNone);
}

// The official name's line, and the entry's aliases and addresses copied
// into the lists: the entry belongs to the resolver until its next call.
void ReportNameAndCopyLists(const hostent& entry, platform::CStringList& aliases,
                            platform::CStringList& addresses)
{
    WriteLine(texts::kOfficialNameLabel,
              Escaped{entry.h_name != nullptr ? std::string_view(entry.h_name) : texts::kNone});
    for (char** alias = entry.h_aliases; *alias != nullptr; ++alias)
        aliases.AddTail(*alias);
    for (char** bytes = entry.h_addr_list; *bytes != nullptr; ++bytes) {
        const char* text = platform::inet_ntoa(AddressOfEntry(*bytes, entry.h_length));
        if (text != nullptr)
            addresses.AddTail(text);
        else
            WriteLine(texts::kNoAddressText);
    }
}

}  // namespace

void LookupHost(const char* host, platform::CStringList& aliases,
                platform::CStringList& addresses)
{
    // Whatever the address parser accepts is an address; anything else,
    // 255.255.255.255 included, is a name.
    const std::uint32_t address = platform::inet_addr(host);
    const hostent* entry;
    if (address == INADDR_NONE) {
        entry = platform::gethostbyname(host);
        if (entry == nullptr) {
            ReportFailure(texts::kForwardFailed);
            return;
        }
        ReportPrimaryAddress(*entry);
    } else {
        entry = platform::gethostbyaddr(reinterpret_cast<const char*>(&address),
                                        sizeof address, AF_INET);
        if (entry == nullptr) {
            ReportFailure(texts::kReverseFailed);
            return;
        }
    }
    ReportNameAndCopyLists(*entry, aliases, addresses);
}
