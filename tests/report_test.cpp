/*
 * Tests the report writers by capturing everything they write. WriteLine and WriteErrorLine join
 * their pieces into one line, WriteLineTo drops lines once its stream has failed, and Escaped
 * shows bytes as decimal escapes. The list and section printers number entries under a 17-column
 * indent. Each case compares the whole captured text, so any extra or missing byte fails it.
 */
#include "platform/framework.h"
#include "report/line_writer.h"
#include "report/list_printer.h"
#include "tests/captured_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(LineWriter, WritesPiecesInOrderWithNothingBetweenThenOneNewline)
{
    const CapturedOutput output = Capture([] {
        WriteLine("Label:  ", "text with spaces and \xC3\xA9", 0, -42, 65535u, "x");
        WriteLine();
        WriteErrorLine("to standard error ", 7);
    });
    // The literal is split after \xC3\xA9 so that the hex escape ends there; joined, it would take
    // the following 0 as one of its digits. The expected 0-4265535x shows 0, -42 and 65535u
    // written in decimal with no separator.
    EXPECT_EQ(output.out, "Label:  text with spaces and \xC3\xA9" "0-4265535x\n\n");
    EXPECT_EQ(output.err, "to standard error 7\n");
}

TEST(LineWriter, WritesALineLongerThanItsBufferWhole)
{
    // A text of 10000 bytes, which the test takes as longer than the writer's buffer, must still
    // arrive whole and followed by its newline.
    const std::string longText(10000, 'x');
    EXPECT_EQ(Capture([&] { WriteLine("Looking up ", longText, "..."); }).out,
              "Looking up " + longText + "...\n");
}

TEST(LineWriter, DropsEveryLineAfterTheFirstFailedWrite)
{
    // Writes to /dev/full fail for lack of space, so the first line sets the stream's failed flag.
    const int descriptor = open("/dev/full", O_WRONLY);
    ASSERT_GE(descriptor, 0);
    platform::ConsoleStream stream{descriptor, false};
    WriteLineTo(stream, "first");
    EXPECT_TRUE(stream.failed);

    // The same descriptor now leads to a file that takes every write.
    std::FILE* file = std::tmpfile();
    // Pointing the descriptor at a temporary file means a second write would now succeed, so the
    // file staying empty shows that the stream itself dropped the line.
    dup2(fileno(file), descriptor);
    WriteLineTo(stream, "second");
    EXPECT_EQ(lseek(descriptor, 0, SEEK_END), 0);
    std::fclose(file);
    close(descriptor);
}

TEST(LineWriter, ShowsEveryByteOutsidePrintableAsciiAndBackslashesOfAnEscapedTextAsEscapes)
{
    struct Case {
        const char* description;
        std::string text;
        std::string shown;
    };
    std::string everyControlByte;
    std::string everyControlByteShown;
    for (int byte = 1; byte < 0x20; ++byte) {
        everyControlByte += static_cast<char>(byte);
        // Each byte becomes three decimal digits: byte 9 is shown as \009 and byte 27 as \027.
        everyControlByteShown += (byte < 10 ? "\\00" : "\\0") + std::to_string(byte);
    }
    std::string everyHighByte;
    std::string everyHighByteShown;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        everyHighByte += static_cast<char>(byte);
        everyHighByteShown += '\\';
        // Bytes 0x80 to 0xFF are 128 to 255, already three digits, so no padding is added.
        everyHighByteShown += std::to_string(byte);
    }
    std::string everyPrintableByte;
    for (int byte = 0x20; byte < 0x7F; ++byte) {
        // The backslash is left out because it is the one printable byte that is escaped, by
        // doubling.
        if (byte != '\\')
            everyPrintableByte += static_cast<char>(byte);
    }
    // Adjacent literals such as "x\x9B" "31m" keep the digits after a hex escape from being read
    // as part of it. The cases put escapes beside text that looks like an escape, and newlines or
    // terminal sequences beside text that could forge a line; all of these must come out as inert
    // escapes.
    const Case cases[] = {
        {"an ordinary name is unchanged", "multi.tembrel.test", "multi.tembrel.test"},
        {"an empty text stays empty", "", ""},
        {"printable ASCII and spaces are unchanged", everyPrintableByte, everyPrintableByte},
        {"UTF-8 is shown byte by byte", "caf\xC3\xA9 \xE2\x9C\x93", "caf\\195\\169 \\226\\156\\147"},
        {"C1's CSI, alone or in UTF-8, is shown, not obeyed", "x\x9B" "31m \xC2\x9B" "31mred",
         "x\\15531m \\194\\15531mred"},
        {"every byte from 0x80 up is three decimal digits", everyHighByte, everyHighByteShown},
        {"every byte below 0x20 is three decimal digits", everyControlByte, everyControlByteShown},
        {"DEL is \\127", "a\x7F" "b", "a\\127b"},
        {"a backslash is doubled", "back\\slash\\", "back\\\\slash\\\\"},
        {"a text that looks like an escape stays apart from one", "\\010", "\\\\010"},
        {"a newline cannot add a line", "name\nOfficial name:   forged",
         "name\\010Official name:   forged"},
        {"terminal controls are shown, not obeyed", "evil\x1B]0;pwned\x07\x1B[2Jx.test",
         "evil\\027]0;pwned\\007\\027[2Jx.test"},
        {"escapes at both ends and side by side", "\t\r\n", "\\009\\013\\010"},
        {"bytes after the last escape are kept", "\x01tail", "\\001tail"},
        {"a text longer than the line buffer keeps every escape",
         std::string(5000, 'x') + "\x1B" + std::string(5000, 'y'),
         std::string(5000, 'x') + "\\027" + std::string(5000, 'y')},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.description);
        // The brackets around the escaped text make a stray byte at either end show up in the
        // comparison.
        EXPECT_EQ(Capture([&] { WriteLine("[", Escaped{testCase.text}, "]"); }).out,
                  "[" + testCase.shown + "]\n");
    }
}

void Fill(platform::CStringList& list, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        list.AddTail(text.c_str());
}

TEST(PrintStringList, NumbersEntriesFromOneUnderTheValueColumn)
{
    struct Case {
        const char* description;
        std::vector<std::string> entries;
        std::string expected;
    };
    // Seventeen spaces is the width of labels such as "Official name:   ", so numbered entries
    // line up under the values.
    const std::string indent(17, ' ');
    std::string twelve;
    std::vector<std::string> twelveEntries;
    for (int number = 1; number <= 12; ++number) {
        twelveEntries.push_back("entry" + std::to_string(number));
        // Two-digit numbers get no padding, so entries 10 to 12 start one column further right
        // than entries 1 to 9.
        twelve += indent + std::to_string(number) + ": entry" + std::to_string(number) + "\n";
    }
    const Case cases[] = {
        {"an empty list is one (none) line", {}, indent + "(none)\n"},
        {"one entry is numbered 1", {"a"}, indent + "1: a\n"},
        {"texts are written as every name is", {"two words", "caf\xC3\xA9", ""},
         indent + "1: two words\n" + indent + "2: caf\\195\\169\n" + indent + "3: \n"},
        {"an entry is one line whatever it holds", {"a\nb", "c\\d\x1B"},
         indent + "1: a\\010b\n" + indent + "2: c\\\\d\\027\n"},
        {"numbers past 9 have no padding", twelveEntries, twelve},
        {"duplicates stay in their order", {"b", "a", "b"},
         indent + "1: b\n" + indent + "2: a\n" + indent + "3: b\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.description);
        // A fresh list for each case keeps the entries of one case out of the next.
        platform::CStringList list;
        Fill(list, testCase.entries);
        EXPECT_EQ(Capture([&] { PrintStringList(list); }).out, testCase.expected);
    }
}

TEST(PrintResultSections, PrintsAliasesThenAddressesEachUnderItsHeading)
{
    platform::CStringList aliases;
    platform::CStringList addresses;
    Fill(aliases, {"first alias"});
    Fill(addresses, {"10.0.0.1", "10.0.0.2"});
    const std::string indent(17, ' ');
    // Each heading keeps the space after its colon and is followed directly by its numbered
    // entries.
    EXPECT_EQ(Capture([&] { PrintResultSections(aliases, addresses); }).out,
              "Aliases: \n" + indent + "1: first alias\n"
              "Addresses: \n" + indent + "1: 10.0.0.1\n" + indent + "2: 10.0.0.2\n");
}

}  // namespace
