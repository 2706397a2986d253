#include "report/line_writer.h"

#include <charconv>
#include <cstring>

namespace {

void SendGathered(LineBuffer& line)
{
    platform::WriteConsoleStream(*line.stream, line.bytes, line.used);
    line.used = 0;
}

// Every byte outside printable ASCII, and the backslash that starts an
// escape.
bool NeedsEscape(unsigned char byte)
{
    return byte < 0x20 || byte >= 0x7F || byte == '\\';
}

}  // namespace

// A text that does not fit in what is left of the buffer.
void WriteLongPiece(LineBuffer& line, std::string_view text)
{
    while (!text.empty()) {
        if (line.used == sizeof line.bytes)
            SendGathered(line);
        const std::size_t room = sizeof line.bytes - line.used;
        const std::size_t taken = text.size() < room ? text.size() : room;
        std::memcpy(line.bytes + line.used, text.data(), taken);
        line.used += taken;
        text.remove_prefix(taken);
    }
}

// Plain decimal: no padding, no grouping, a minus sign only when negative.
void WritePiece(LineBuffer& line, long long number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    WritePiece(line, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// Runs of bytes that need no escape go out as they are, so an ordinary
// name is copied once.
void WritePiece(LineBuffer& line, Escaped escaped)
{
    std::string_view text = escaped.text;
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size() && !NeedsEscape(static_cast<unsigned char>(text[plain])))
            ++plain;
        WritePiece(line, text.substr(0, plain));
        if (plain == text.size())
            return;
        const auto byte = static_cast<unsigned char>(text[plain]);
        if (byte == '\\') {
            WritePiece(line, "\\\\");
        } else {
            const char shown[] = {'\\', static_cast<char>('0' + byte / 100),
                                  static_cast<char>('0' + byte / 10 % 10), static_cast<char>('0' + byte % 10)};
            WritePiece(line, std::string_view(shown, sizeof shown));
        }
        text.remove_prefix(plain + 1);
    }
}

void EndLine(LineBuffer& line)
{
    WritePiece(line, "\n");
    SendGathered(line);
}
