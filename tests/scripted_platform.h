// A sockets layer and process services that do what the test says, linked
// into the unit tests in place of the system's own, so that every answer a
// resolver can give is reachable without a network.
#pragma once

#include "platform/sockets.h"

#include <optional>
#include <string>
#include <vector>

struct ScriptedEntry {
    std::optional<std::string> name = "host.example";  // nullopt: a null h_name
    std::vector<std::string> aliases;
    std::vector<std::string> addresses;  // each entry's raw bytes
    int length = 4;                      // h_length
};

struct Script {
    bool commandLineMissing = false;
    int startupResult = 0;
    WSADATA startupData{};
    std::optional<ScriptedEntry> entry;  // nullopt: the resolver fails
    int lastError = WSAHOST_NOT_FOUND;
    std::vector<std::string> textlessAddresses;  // inet_ntoa yields null for these
};

// The script in force; each test starts from a fresh one.
Script& TheScript();
void ResetScript();

// The sockets layer calls made so far, as "WSAStartup 514",
// "gethostbyname NAME", "gethostbyaddr 10.1.2.3 4 2", "WSACleanup".
const std::vector<std::string>& SocketsCalls();

// Four raw address bytes from dotted text.
std::string AddressBytes(const char* dotted);
