#include "report/line_writer.h"

#include <charconv>

void WritePiece(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Plain decimal: no padding, no grouping, a minus sign only when negative.
void WritePiece(std::FILE* stream, long long number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::fwrite(digits, 1, static_cast<std::size_t>(end - digits), stream);
}

void EndLine(std::FILE* stream)
{
    std::fputc('\n', stream);
    std::fflush(stream);
}
