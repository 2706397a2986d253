#include "report/line_writer.h"

#include <charconv>
#include <cstring>

namespace {

void SendGathered(LineBuffer& line)
{
    platform::WriteConsoleStream(*line.stream, line.bytes, line.used);
    line.used = 0;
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

void EndLine(LineBuffer& line)
{
    WritePiece(line, "\n");
    SendGathered(line);
}
