// A whole run against a sockets layer scripted from the fuzz input: the
// start-up record and result, the argument, and the host entry (null and
// empty names, up to hundreds of aliases, address entries of 0 to 16
// bytes, conversions that yield no text) or a failure code from anywhere
// in the integer range. Whatever bytes all these hold, no byte outside
// printable ASCII but the line end may reach the output, and every line must
// be the one the report holds at that place: a newline let out of a name
// would add a line that is not.
#include "app/run_tembrel.h"
#include "report/texts.h"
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
#include <string_view>
#include <vector>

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

// The output's lines, read one at a time by the check of its shape.
struct Lines {
    std::vector<std::string_view> lines;
    std::size_t at = 0;

    bool AtEnd() const { return at == lines.size(); }

    // Takes the next line if it is TEXT.
    bool Take(std::string_view text)
    {
        if (AtEnd() || lines[at] != text)
            return false;
        ++at;
        return true;
    }

    // Takes the next line if it starts with START.
    bool TakeStarting(std::string_view start)
    {
        if (AtEnd() || lines[at].substr(0, start.size()) != start)
            return false;
        ++at;
        return true;
    }
};

Lines SplitLines(std::string_view output)
{
    Lines lines;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        lines.lines.push_back(output.substr(0, end));
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    }
    return lines;
}

// A heading, then "(none)" or entries numbered from 1 without a gap.
bool TakeList(Lines& lines, std::string_view heading)
{
    if (!lines.Take(heading))
        return false;
    if (lines.Take(std::string(texts::kListIndent) + std::string(texts::kNone)))
        return true;
    int number = 1;
    while (lines.TakeStarting(std::string(texts::kListIndent) + std::to_string(number) +
                              std::string(texts::kListSeparator)))
        ++number;
    return number > 1;
}

// Every line is the one the report holds at its place, in its order: the
// banner, the start-up report, the lookup and its lists, or a failure
// that ends the run. Nothing is written to the output where the framework
// does not start.
bool HasTheReportsShape(const std::string& output, bool frameworkFails)
{
    if (frameworkFails)
        return output.empty();
    if (output.empty() || output.back() != '\n')
        return false;
    Lines lines = SplitLines(output);
    if (!(lines.Take("") && lines.Take(texts::kBannerName) && lines.Take(texts::kBannerVersion) &&
          lines.Take(texts::kBannerRule)))
        return false;
    if (lines.Take(texts::kStartupFailed))
        return lines.AtEnd();
    for (std::string_view label : {texts::kMaxSocketsLabel, texts::kMaxUdpDgLabel, texts::kDescriptionLabel,
                                   texts::kSystemStatusLabel, texts::kHighVersionLabel, texts::kVersionLabel}) {
        if (!lines.TakeStarting(label))
            return false;
    }
    if (!lines.Take(""))
        return false;
    if (lines.Take(texts::kMissingArgument))
        return lines.AtEnd();
    if (!lines.TakeStarting(texts::kLookingUp))
        return false;
    if (!lines.TakeStarting(texts::kForwardFailed) && !lines.TakeStarting(texts::kReverseFailed)) {
        // A name's primary address, or its absence; an address's lookup has neither.
        if (!lines.TakeStarting(texts::kPrimaryAddressLabel))
            lines.Take(texts::kNoAddress);
        if (!lines.TakeStarting(texts::kOfficialNameLabel))
            return false;
        while (lines.Take(texts::kNoAddressText)) {
        }
    }
    return TakeList(lines, texts::kAliasesHeading) && TakeList(lines, texts::kAddressesHeading) && lines.AtEnd();
}

// A byte outside printable ASCII other than the line end (a C0 or C1
// control, DEL, or part of one in UTF-8) would let a name drive the
// terminal, and a line out of its place shows a name let a newline
// through: either is a crash for the fuzzer.
void CheckOutput(bool frameworkFails)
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
        if ((byte < 0x20 && byte != '\n') || byte >= 0x7F) {
            std::fprintf(stderr, "byte 0x%02X reached the output at offset %zu\n", byte, at);
            std::abort();
        }
    }
    if (!HasTheReportsShape(output, frameworkFails)) {
        std::fprintf(stderr, "a line out of its place in the output:\n%s", output.c_str());
        std::abort();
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
    CheckOutput(script.commandLineMissing);
    return 0;
}
