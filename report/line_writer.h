// How every line is written: its pieces gathered in order with a newline
// after them, then handed to the stream in one write, so that each line
// reaches a console or pipe whole, as soon as it is complete. Once a write
// to a stream fails, later lines to it are dropped: output failures never
// change what the run does or its exit status.
#pragma once

#include "platform/console.h"

#include <cstddef>
#include <cstring>
#include <string_view>

// A line as it is gathered. Up to the size of a pipe's atomic write, a
// line goes out in one write; a longer one goes out in several.
struct LineBuffer {
    platform::ConsoleStream* stream = nullptr;
    std::size_t used = 0;
    char bytes[4096];  // left as it is until written
};

void WriteLongPiece(LineBuffer& line, std::string_view text);
void WritePiece(LineBuffer& line, long long number);

// Inline, so that a fixed text's length is known where it is copied.
inline void WritePiece(LineBuffer& line, std::string_view text)
{
    if (text.size() > sizeof line.bytes - line.used) {
        WriteLongPiece(line, text);
        return;
    }
    std::memcpy(line.bytes + line.used, text.data(), text.size());
    line.used += text.size();
}
void EndLine(LineBuffer& line);

// A text that the tool did not write itself: the argument it was given, a
// name or other text from the resolver or the sockets layer. Whoever
// controls a hosts file or a reverse zone chooses its bytes, and a control
// byte written as it is could add a line to the report or drive the
// terminal: a C0 byte, DEL, or a C1 byte, which a terminal may take from
// 0x80 to 0x9F alone or from UTF-8. So every byte outside printable ASCII
// is shown as \DDD, three decimal digits, and a backslash as \\, as DNS
// tools show them. Names travel as ASCII (international ones as xn--
// labels), so only hosts files and odd answers show escapes.
struct Escaped {
    std::string_view text;
};
void WritePiece(LineBuffer& line, Escaped text);

template <typename... Pieces>
void WriteLineTo(platform::ConsoleStream& stream, const Pieces&... pieces)
{
    if (stream.failed)
        return;
    LineBuffer line;
    line.stream = &stream;
    (WritePiece(line, pieces), ...);
    EndLine(line);
}

template <typename... Pieces>
void WriteLine(const Pieces&... pieces)
{
    WriteLineTo(platform::consoleOutput, pieces...);
}

template <typename... Pieces>
void WriteErrorLine(const Pieces&... pieces)
{
    WriteLineTo(platform::consoleError, pieces...);
}
