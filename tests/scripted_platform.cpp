/*
 * Stands in for the sockets layer and process services. Each call in platform is logged in a
 * shared list and answered from a shared Script, which a test installs through ResetScript and
 * TheScript before running. Lookups by name and by address both build their answer from the
 * script's entry into one static storage. Each lookup that has an entry rebuilds that storage, so
 * a returned hostent pointer lasts only until the next such lookup.
 */
#include "tests/scripted_platform.h"

#include "platform/framework.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

Script script;
std::vector<std::string> calls;

// The host entry handed out last, with storage of exactly the sizes the
// script gives, so that a read past an entry is a read past its buffer.
struct HostEntryStorage {
    hostent entry{};
    std::string name;
    std::vector<std::unique_ptr<char[]>> texts;
    std::vector<char*> aliases;
    std::vector<std::unique_ptr<char[]>> addressBytes;
    std::vector<char*> addresses;
};
HostEntryStorage storage;

char* CopyOf(const std::string& bytes, std::vector<std::unique_ptr<char[]>>& owner)
{
    // The buffer is one byte longer than the text so that it holds the NUL; owner keeps it alive,
    // and the returned pointer stays valid until owner is cleared.
    owner.push_back(std::make_unique<char[]>(bytes.size() + 1));
    std::memcpy(owner.back().get(), bytes.c_str(), bytes.size() + 1);
    return owner.back().get();
}

hostent* ScriptedAnswer()
{
    // No entry means a failed lookup, returned as a null hostent.
    if (!script.entry)
        return nullptr;
    const ScriptedEntry& scripted = *script.entry;
    // Replacing the storage frees every buffer of the previous answer.
    storage = HostEntryStorage{};
    for (const std::string& alias : scripted.aliases)
        storage.aliases.push_back(CopyOf(alias, storage.texts));
    storage.aliases.push_back(nullptr);
    for (const std::string& bytes : scripted.addresses) {
        // Address bytes are copied without a terminator, and h_length comes from script.length
        // rather than from their count, so a script can give the two different sizes.
        storage.addressBytes.push_back(std::make_unique<char[]>(bytes.size()));
        std::memcpy(storage.addressBytes.back().get(), bytes.data(), bytes.size());
        storage.addresses.push_back(storage.addressBytes.back().get());
    }
    storage.addresses.push_back(nullptr);
    storage.entry.h_name = scripted.name ? CopyOf(*scripted.name, storage.texts) : nullptr;
    storage.entry.h_aliases = storage.aliases.data();
    storage.entry.h_addrtype = AF_INET;
    storage.entry.h_length = scripted.length;
    storage.entry.h_addr_list = storage.addresses.data();
    return &storage.entry;
}

}  // namespace

Script& TheScript()
{
    return script;
}

void ResetScript()
{
    // This also clears the call log, which assigning through TheScript does not.
    script = Script{};
    calls.clear();
}

const std::vector<std::string>& SocketsCalls()
{
    return calls;
}

std::string AddressBytes(const char* dotted)
{
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return std::string(reinterpret_cast<const char*>(&address), sizeof address);
}

namespace platform {

int WSAStartup(WORD requestedVersion, WSADATA* data)
{
    // The requested version is logged in decimal, so 0x0202 appears as 514.
    calls.push_back("WSAStartup " + std::to_string(requestedVersion));
    *data = script.startupData;
    return script.startupResult;
}

int WSACleanup()
{
    calls.push_back("WSACleanup");
    return 0;
}

int WSAGetLastError()
{
    return script.lastError;
}

std::uint32_t inet_addr(const char* text)
{
    return ::inet_addr(text);
}

char* inet_ntoa(in_addr address)
{
    char* text = ::inet_ntoa(address);
    const auto& textless = script.textlessAddresses;
    // The system's text is compared with each listed address as a string, and a match turns the
    // result into null.
    if (std::find(textless.begin(), textless.end(), text) != textless.end())
        return nullptr;
    return text;
}

hostent* gethostbyname(const char* name)
{
    calls.push_back(std::string("gethostbyname ") + name);
    return ScriptedAnswer();
}

hostent* gethostbyaddr(const char* address, int length, int family)
{
    char text[INET_ADDRSTRLEN] = "?";
    // Only a four-byte address is formatted; any other length is logged as ?.
    if (length == 4)
        inet_ntop(AF_INET, address, text, sizeof text);
    calls.push_back("gethostbyaddr " + std::string(text) + " " + std::to_string(length) +
                    " " + std::to_string(family));
    return ScriptedAnswer();
}

HINSTANCE GetModuleHandleA(const char* /*moduleName*/)
{
    static int module;
    return &module;
}

LPSTR GetCommandLineA()
{
    static char commandLine[] = "tembrel";
    // A static array gives a writable command line that outlives the call.
    return script.commandLineMissing ? nullptr : commandLine;
}

void IgnoreWriteSignals() {}

}  // namespace platform
