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
    EXPECT_EQ(output.out, "Label:  text with spaces and \xC3\xA9" "0-4265535x\n\n");
    EXPECT_EQ(output.err, "to standard error 7\n");
}

TEST(LineWriter, WritesALineLongerThanItsBufferWhole)
{
    const std::string longText(10000, 'x');
    EXPECT_EQ(Capture([&] { WriteLine("Looking up ", longText, "..."); }).out,
              "Looking up " + longText + "...\n");
}

TEST(LineWriter, DropsEveryLineAfterTheFirstFailedWrite)
{
    const int descriptor = open("/dev/full", O_WRONLY);
    ASSERT_GE(descriptor, 0);
    platform::ConsoleStream stream{descriptor, false};
    WriteLineTo(stream, "first");
    EXPECT_TRUE(stream.failed);

    // The same descriptor now leads to a file that takes every write.
    std::FILE* file = std::tmpfile();
    dup2(fileno(file), descriptor);
    WriteLineTo(stream, "second");
    EXPECT_EQ(lseek(descriptor, 0, SEEK_END), 0);
    std::fclose(file);
    close(descriptor);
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
    const std::string indent(17, ' ');
    std::string twelve;
    std::vector<std::string> twelveEntries;
    for (int number = 1; number <= 12; ++number) {
        twelveEntries.push_back("entry" + std::to_string(number));
        twelve += indent + std::to_string(number) + ": entry" + std::to_string(number) + "\n";
    }
    const Case cases[] = {
        {"an empty list is one (none) line", {}, indent + "(none)\n"},
        {"one entry is numbered 1", {"a"}, indent + "1: a\n"},
        {"texts are written unchanged", {"two words", "caf\xC3\xA9", ""},
         indent + "1: two words\n" + indent + "2: caf\xC3\xA9\n" + indent + "3: \n"},
        {"numbers past 9 have no padding", twelveEntries, twelve},
        {"duplicates stay in their order", {"b", "a", "b"},
         indent + "1: b\n" + indent + "2: a\n" + indent + "3: b\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.description);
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
    EXPECT_EQ(Capture([&] { PrintResultSections(aliases, addresses); }).out,
              "Aliases: \n" + indent + "1: first alias\n"
              "Addresses: \n" + indent + "1: 10.0.0.1\n" + indent + "2: 10.0.0.2\n");
}

}  // namespace
