/*
 * Runs the program's entry point against the scripted sockets layer and checks its whole output,
 * its exit status and the log of sockets calls it made. RunWith resets the script, installs the
 * case's script, builds an argv and captures output around RunTembrel. Started supplies a
 * successful startup whose record matches kReport. The cases cover a lookup, argument handling, a
 * missing argument, failed sockets and framework starts, and how the startup record is printed.
 */
#include "app/run_tembrel.h"
#include "platform/console.h"
#include "platform/framework.h"
#include "tests/captured_output.h"
#include "tests/scripted_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds what one run left behind: its captured standard output and error, the value RunTembrel
// returned, and the sockets calls in the order they were made.
struct RunResult {
    std::string out;
    std::string err;
    int status;
    std::vector<std::string> calls;
};

// arguments is taken by value so that data() gives writable char pointers that stay valid for the
// whole run.
RunResult RunWith(const Script& script, std::vector<std::string> arguments)
{
    ResetScript();
    TheScript() = script;
    // argv[0] is the program name and the list ends with a null pointer; argc counts every entry
    // except that null.
    std::vector<char*> argv{const_cast<char*>("tembrel")};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int status = -1;
    const CapturedOutput output = Capture(
        [&] { status = RunTembrel(static_cast<int>(argv.size()) - 1, argv.data()); });
    return {output.out, output.err, status, SocketsCalls()};
}

// Copying at most one byte less than each field leaves its last byte zero from data{}, so both
// texts stay terminated even when the source fills the field.
WSADATA StartupData(WORD version, WORD highVersion, unsigned short maxSockets,
                    unsigned short maxUdp, const char* description, const char* status)
{
    WSADATA data{};
    data.wVersion = version;
    data.wHighVersion = highVersion;
    data.iMaxSockets = maxSockets;
    data.iMaxUdpDg = maxUdp;
    std::strncpy(data.szDescription, description, sizeof data.szDescription - 1);
    std::strncpy(data.szSystemStatus, status, sizeof data.szSystemStatus - 1);
    return data;
}

// With no entry the scripted resolver returns null, so a lookup fails after an otherwise normal
// startup.
Script Started(std::optional<ScriptedEntry> entry = std::nullopt)
{
    Script script;
    script.startupData = StartupData(0x0202, 0x0202, 1024, 65507, "Scripted layer", "Running");
    script.entry = std::move(entry);
    return script;
}

const std::string kBanner =
    "\n"
    "Tembrel by the Tembrel authors (tembrel@example.org)\n"
    "Version 1.00, July 15, 1999\n"
    "---------------------------\n";

// Values start in column 17, and the fields appear in name order; 0x0202 from Started prints as
// 2.2.
const std::string kReport =
    "iMaxSockets:     1024\n"
    "iMaxUdpDg:       65507\n"
    "szDescription:   Scripted layer\n"
    "szSystemStatus:  Running\n"
    "wHighVersion:    2.2\n"
    "wVersion:        2.2\n"
    "\n";

const std::string kNone = "                 (none)\n";

TEST(RunTembrel, AForwardLookupPrintsTheWholeReportAndEndsTheLayerOnce)
{
    const RunResult run = RunWith(
        Started(ScriptedEntry{"www.example", {"web.example"},
                              {AddressBytes("10.0.0.1"), AddressBytes("10.0.0.2")}}),
        {"web.example"});
    EXPECT_EQ(run.out, kBanner + kReport +
                           "Looking up web.example...\n"
                           "Primary address: 10.0.0.1\n"
                           "Official name:   www.example\n"
                           "Aliases: \n"
                           "                 1: web.example\n"
                           "Addresses: \n"
                           "                 1: 10.0.0.1\n"
                           "                 2: 10.0.0.2\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // 514 is 0x0202, the requested version logged in decimal, and exactly one cleanup follows the
    // lookup.
    EXPECT_EQ(run.calls, (std::vector<std::string>{"WSAStartup 514", "gethostbyname web.example",
                                                   "WSACleanup"}));
    // The application object takes its command line from the scripted GetCommandLineA and a
    // non-null instance from GetModuleHandleA.
    EXPECT_STREQ(platform::AfxGetApp()->m_lpCmdLine, "tembrel");
    EXPECT_NE(platform::AfxGetApp()->m_hInstance, nullptr);
}

TEST(RunTembrel, OnlyTheFirstArgumentCountsAndAnEmptyOneIsPresent)
{
    struct Case {
        const char* description;
        std::vector<std::string> arguments;
        std::string lookingUp;
        std::string call;
    };
    // The third case expects the escaped form in the output but the raw bytes in the call log, so
    // escaping applies to what is shown only.
    const Case cases[] = {
        {"further arguments are ignored", {"first", "second", "third"}, "Looking up first...\n",
         "gethostbyname first"},
        {"an empty argument is looked up", {""}, "Looking up ...\n", "gethostbyname "},
        {"the argument is shown escaped and looked up as it is", {"a\nb\\c\x1B"},
         "Looking up a\\010b\\\\c\\027...\n", "gethostbyname a\nb\\c\x1B"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.description);
        const RunResult run = RunWith(Started(), testCase.arguments);
        // With no scripted entry the lookup fails; the failure is printed, both sections still
        // follow with (none), and the run still exits with 0.
        EXPECT_EQ(run.out, kBanner + kReport + testCase.lookingUp +
                               "gethostbyname failed: 1001\n"
                               "Aliases: \n" + kNone + "Addresses: \n" + kNone);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.calls,
                  (std::vector<std::string>{"WSAStartup 514", testCase.call, "WSACleanup"}));
    }
}

TEST(RunTembrel, WithoutAnArgumentItReportsTheLayerEndsItAndFails)
{
    const RunResult run = RunWith(Started(), {});
    // Without a host name the run stops after the startup report, yet it still cleans up the layer
    // and returns 1.
    EXPECT_EQ(run.out, kBanner + kReport + "You must specify a host name or an IP address.\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.calls, (std::vector<std::string>{"WSAStartup 514", "WSACleanup"}));
}

TEST(RunTembrel, AFailedStartStopsAfterTheBannerWithoutEndingTheLayer)
{
    Script script = Started();
    // A nonzero start result leaves only the banner and the failure line, and the call log shows
    // no WSACleanup.
    script.startupResult = 10091;
    const RunResult run = RunWith(script, {"web.example"});
    EXPECT_EQ(run.out, kBanner + "WSAStartup failed.\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.calls, std::vector<std::string>{"WSAStartup 514"});
}

TEST(RunTembrel, AFailedFrameworkStartWritesOnlyToStandardError)
{
    Script script = Started();
    // A null command line makes the framework start fail before the banner, so nothing reaches
    // standard output and no sockets call is made.
    script.commandLineMissing = true;
    const RunResult run = RunWith(script, {"web.example"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Fatal Error: MFC initialization failed\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.calls.empty());
}

TEST(RunTembrel, AFailedFrameworkStartFailsAlsoWithStandardErrorClosed)
{
    // This case calls RunTembrel directly because it closes the real standard error instead of
    // capturing it.
    ResetScript();
    TheScript().commandLineMissing = true;
    char program[] = "tembrel";
    char* argv[] = {program, nullptr};
    const int savedError = dup(STDERR_FILENO);
    // With descriptor 2 closed the fatal message cannot be written, and the exit status must still
    // be 1.
    close(STDERR_FILENO);
    const int status = RunTembrel(1, argv);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    // The failed write marks consoleError as failed, and a failed stream drops every later line,
    // so the flag is cleared for the tests that follow.
    platform::consoleError.failed = false;
    EXPECT_EQ(status, 1);
}

TEST(RunTembrel, TheStartupReportShowsTheRecordAsItCame)
{
    struct Case {
        const char* description;
        WSADATA data;
        std::string report;
    };
    const std::string fullDescription(256, 'd');
    // Versions print high byte first: 0x0002 gives 0.2, 0x0101 gives 1.1 and 0xFFFF gives 255.255.
    const Case cases[] = {
        {"versions print high byte first, counts at their limits",
         StartupData(0x0002, 0x0101, 0, 65535, "", ""),
         "iMaxSockets:     0\n"
         "iMaxUdpDg:       65535\n"
         "szDescription:   \n"
         "szSystemStatus:  \n"
         "wHighVersion:    1.1\n"
         "wVersion:        0.2\n"
         "\n"},
        {"a description of the full 256 characters is printed whole",
         StartupData(0xFFFF, 0x0202, 1, 1, fullDescription.c_str(), "Status text"),
         "iMaxSockets:     1\n"
         "iMaxUdpDg:       1\n"
         "szDescription:   " + fullDescription + "\n"
         "szSystemStatus:  Status text\n"
         "wHighVersion:    2.2\n"
         "wVersion:        255.255\n"
         "\n"},
        {"texts of the layer's own are escaped as names are",
         StartupData(0x0202, 0x0202, 1, 1, "line\nbreak", "\x1B[2J\\"),
         "iMaxSockets:     1\n"
         "iMaxUdpDg:       1\n"
         "szDescription:   line\\010break\n"
         "szSystemStatus:  \\027[2J\\\\\n"
         "wHighVersion:    2.2\n"
         "wVersion:        2.2\n"
         "\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.description);
        // A script without an entry and a run without an argument stop right after the report, so
        // only the report differs between cases.
        Script script;
        script.startupData = testCase.data;
        EXPECT_EQ(RunWith(script, {}).out,
                  kBanner + testCase.report + "You must specify a host name or an IP address.\n");
    }
}

}  // namespace
