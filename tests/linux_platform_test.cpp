// The Linux sockets layer and process services, as the real tool uses them.
#include "platform/console.h"
#include "platform/framework.h"
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {

TEST(LinuxSocketsLayer, StartsAtVersion22AndTellsWhatItIs)
{
    WSADATA data{};
    ASSERT_EQ(platform::WSAStartup(0x0202, &data), 0);
    EXPECT_EQ(data.wVersion, 0x0202);
    EXPECT_EQ(data.wHighVersion, 0x0202);
    EXPECT_EQ(data.iMaxUdpDg, 65507);
    EXPECT_EQ(std::string(data.szDescription),
              std::string("Tembrel sockets layer on GNU C Library ") + gnu_get_libc_version());
    EXPECT_EQ(std::string(data.szSystemStatus), "Running");
    EXPECT_EQ(platform::WSACleanup(), 0);
}

TEST(LinuxSocketsLayer, RefusesVersionsItDoesNotSpeak)
{
    for (const WORD version : {0x0000, 0x0101, 0x0002, 0x0302}) {
        SCOPED_TRACE(version);
        WSADATA data{};
        EXPECT_EQ(platform::WSAStartup(version, &data), WSAVERNOTSUPPORTED);
    }
}

TEST(LinuxSocketsLayer, CountsSocketsByTheSoftLimitOnOpenFilesUpTo65535)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    for (const rlim_t limit : {rlim_t{64}, rlim_t{65535}, rlim_t{65536}, rlim_t{1048576}}) {
        SCOPED_TRACE(limit);
        rlimit trial = saved;
        trial.rlim_cur = limit;
        if (limit > saved.rlim_max || setrlimit(RLIMIT_NOFILE, &trial) != 0)
            continue;  // not allowed to raise it this far here
        WSADATA data{};
        ASSERT_EQ(platform::WSAStartup(0x0202, &data), 0);
        EXPECT_EQ(data.iMaxSockets, limit < 65535 ? limit : 65535);
    }
    setrlimit(RLIMIT_NOFILE, &saved);
}

TEST(LinuxSocketsLayer, TranslatesResolverErrorsIntoTheLayersNumbers)
{
    const struct {
        int resolverError;
        int socketsError;
    } cases[] = {
        {HOST_NOT_FOUND, 11001}, {TRY_AGAIN, 11002}, {NO_RECOVERY, 11003},
        {NO_DATA, 11004},        {NETDB_INTERNAL, 11003}, {NETDB_SUCCESS, 11003},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.resolverError);
        h_errno = testCase.resolverError;
        EXPECT_EQ(platform::WSAGetLastError(), testCase.socketsError);
    }
}

TEST(LinuxProcessServices, GiveTheProgramsHandleAndItsCommandLine)
{
    EXPECT_NE(platform::GetModuleHandleA(nullptr), nullptr);
    const std::string commandLine = platform::GetCommandLineA();
    EXPECT_NE(commandLine.find("tembrel_linux_platform_tests"), std::string::npos) << commandLine;
    EXPECT_EQ(platform::GetCommandLineA(), platform::GetCommandLineA());
}

TEST(LinuxSocketsLayer, WritesAnAddressAsTheCLibraryDoes)
{
    for (const char* dotted : {"0.0.0.0", "127.0.0.1", "10.20.30.41", "255.255.255.255", "1.10.100.200"}) {
        SCOPED_TRACE(dotted);
        in_addr address{};
        ASSERT_EQ(inet_pton(AF_INET, dotted, &address), 1);
        EXPECT_STREQ(platform::inet_ntoa(address), ::inet_ntoa(address));
    }
}

// A pipe that a parent made non-blocking fills up; the stream waits for
// its reader rather than losing what does not fit yet.
TEST(LinuxConsole, WaitsForANonBlockingPipeAndFailsOnceItsReaderHasGone)
{
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    const std::string text(1 << 20, 'x');  // sixteen times what the pipe holds
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        char chunk[65536];
        ssize_t count;
        while ((count = read(ends[0], chunk, sizeof chunk)) > 0)
            received.append(chunk, static_cast<std::size_t>(count));
    });
    platform::ConsoleStream stream{ends[1], false};
    platform::WriteConsoleStream(stream, text.data(), text.size());
    close(ends[1]);
    reader.join();
    EXPECT_FALSE(stream.failed);
    EXPECT_EQ(received.size(), text.size());

    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    stream = {ends[1], false};
    platform::WriteConsoleStream(stream, "gone\n", 5);
    EXPECT_TRUE(stream.failed);
    close(ends[1]);
}

}  // namespace
