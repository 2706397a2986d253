// How every line is written: its pieces in order, a newline, and a flush,
// so each line reaches a console or pipe as soon as it is complete.
// Once a write to a stream fails, later lines to it are dropped: output
// failures never change what the run does or its exit status.
#pragma once

#include <cstdio>
#include <string_view>

void WritePiece(std::FILE* stream, std::string_view text);
void WritePiece(std::FILE* stream, long long number);
void EndLine(std::FILE* stream);

template <typename... Pieces>
void WriteLineTo(std::FILE* stream, const Pieces&... pieces)
{
    if (std::ferror(stream))
        return;
    (WritePiece(stream, pieces), ...);
    EndLine(stream);
}

template <typename... Pieces>
void WriteLine(const Pieces&... pieces)
{
    WriteLineTo(stdout, pieces...);
}

template <typename... Pieces>
void WriteErrorLine(const Pieces&... pieces)
{
    WriteLineTo(stderr, pieces...);
}
