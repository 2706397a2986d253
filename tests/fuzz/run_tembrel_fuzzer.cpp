// A whole run against a sockets layer scripted from the fuzz input: the
// start-up record and result, the argument, and the host entry (null and
// empty names, up to hundreds of aliases, address entries of 0 to 16
// bytes, conversions that yield no text) or a failure code from anywhere
// in the integer range.
#include "app/run_tembrel.h"
#include "tests/scripted_platform.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Reads the input front to back; past its end every value is zero.
struct InputReader {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }

    int Int()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return static_cast<int>(value);
    }

    std::string Bytes(std::size_t count)
    {
        std::string bytes;
        while (bytes.size() < count)
            bytes.push_back(static_cast<char>(Byte()));
        return bytes;
    }

    std::string Text(std::size_t longest) { return Bytes(Byte() % (longest + 1)); }
};

void CopyText(char* field, std::size_t fieldSize, const std::string& text)
{
    const std::size_t length = std::min(text.size(), fieldSize - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// What inet_ntoa makes of an entry read as the tool reads it.
std::string TextOf(const std::string& bytes)
{
    in_addr address{};
    std::memcpy(&address, bytes.data(), std::min<std::size_t>(bytes.size(), 4));
    return inet_ntoa(address);
}

ScriptedEntry EntryFrom(InputReader& input)
{
    ScriptedEntry entry;
    switch (input.Byte() % 3) {
    case 0: entry.name = std::nullopt; break;
    case 1: entry.name = ""; break;
    default: entry.name = input.Text(64); break;
    }
    const int aliases = input.Byte() * 2;
    for (int i = 0; i < aliases; ++i)
        entry.aliases.push_back(input.Text(16));
    entry.length = input.Byte() % 17;
    const int addresses = input.Byte() % 32;
    for (int i = 0; i < addresses; ++i)
        entry.addresses.push_back(input.Bytes(static_cast<std::size_t>(entry.length)));
    return entry;
}

std::string ArgumentFrom(InputReader& input)
{
    if (input.Byte() % 2 == 0)
        return input.Text(255);
    const std::string bytes = input.Bytes(4);
    return TextOf(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Lines are written one at a time; nobody reads them here.
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InputReader input{data, size};
    ResetScript();
    Script& script = TheScript();
    script.commandLineMissing = input.Byte() == 0xFF;
    script.startupResult = input.Byte() == 0xFF ? input.Int() : 0;
    script.startupData.wVersion = static_cast<WORD>(input.Byte() << 8 | input.Byte());
    script.startupData.wHighVersion = static_cast<WORD>(input.Byte() << 8 | input.Byte());
    script.startupData.iMaxSockets = static_cast<unsigned short>(input.Byte() << 8 | input.Byte());
    script.startupData.iMaxUdpDg = static_cast<unsigned short>(input.Byte() << 8 | input.Byte());
    CopyText(script.startupData.szDescription, sizeof script.startupData.szDescription, input.Text(256));
    CopyText(script.startupData.szSystemStatus, sizeof script.startupData.szSystemStatus, input.Text(128));

    const bool withArgument = input.Byte() % 8 != 0;
    std::string argument = ArgumentFrom(input);
    if (input.Byte() % 2 == 0) {
        script.lastError = input.Int();
    } else {
        script.entry = EntryFrom(input);
        for (const std::string& bytes : script.entry->addresses) {
            if (input.Byte() % 4 == 0)
                script.textlessAddresses.push_back(TextOf(bytes));
        }
    }

    char program[] = "tembrel";
    char* argv[] = {program, argument.data(), nullptr};
    RunTembrel(withArgument ? 2 : 1, argv);
    return 0;
}
