// A whole run against a sockets layer scripted from the fuzz input: the
// start-up record and result, the argument, and the host entry (null and
// empty names, up to hundreds of aliases, address entries of 0 to 16
// bytes, conversions that yield no text) or a failure code from anywhere
// in the integer range. Whatever bytes all these hold, no control byte
// but the line end, and no DEL, may reach the output.
#include "app/run_tembrel.h"
#include "tests/scripted_platform.h"

#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Each run's output goes to a file of its own, read back and emptied
// after the run.
void StartOutput()
{
    if (ftruncate(STDOUT_FILENO, 0) != 0 || lseek(STDOUT_FILENO, 0, SEEK_SET) != 0) {
        std::perror("emptying the output");
        std::abort();
    }
}

// A byte below 0x20 other than the line end, or DEL, would let a name add
// lines to the report or drive the terminal: a crash for the fuzzer.
void CheckOutput()
{
    struct stat written {};
    fstat(STDOUT_FILENO, &written);
    std::string output(static_cast<std::size_t>(written.st_size), '\0');
    if (pread(STDOUT_FILENO, output.data(), output.size(), 0) != written.st_size) {
        std::fprintf(stderr, "the output could not be read back\n");
        std::abort();
    }
    for (std::size_t at = 0; at < output.size(); ++at) {
        const auto byte = static_cast<unsigned char>(output[at]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
            std::fprintf(stderr, "byte 0x%02X reached the output at offset %zu\n", byte, at);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::FILE* output = std::tmpfile();
    if (output == nullptr) {
        std::perror("tmpfile");
        std::abort();
    }
    dup2(fileno(output), STDOUT_FILENO);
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
    StartOutput();
    RunTembrel(withArgument ? 2 : 1, argv);
    CheckOutput();
    return 0;
}
