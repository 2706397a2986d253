/*
 * Runs the tool in a fixed order: initialise the framework, print the banner, start the sockets
 * layer and print its report, then look up argv[1] and print the lists the lookup filled. Each
 * failure before the lookup returns kExitFailure. The sockets layer is ended on every path after a
 * successful start, and never after a failed one.
 */
#include "app/run_tembrel.h"

#include "app/sockets_layer.h"
#include "lookup/lookup_host.h"
#include "platform/framework.h"
#include "report/line_writer.h"
#include "report/list_printer.h"
#include "report/texts.h"

namespace {

bool InitializeFramework()
{
    if (platform::AfxWinInit(platform::GetModuleHandleA(nullptr), nullptr,
                             platform::GetCommandLineA(), 0))
        return true;
    WriteErrorLine(texts::kFrameworkFailed);
    return false;
}

void PrintBanner()
{
    WriteLine();
    WriteLine(texts::kBannerName);
    WriteLine(texts::kBannerVersion);
    WriteLine(texts::kBannerRule);
}

}  // namespace

int RunTembrel(int argc, char* argv[])
{
    if (!InitializeFramework())
        return kExitFailure;

    platform::CStringList aliases;
    platform::CStringList addresses;
    PrintBanner();

    WSADATA socketsData;
    if (!StartSocketsLayer(socketsData))
        return kExitFailure;
    PrintStartupReport(socketsData);

    // A missing argument is reported only after the banner and the sockets report, and the started
    // layer is still ended.
    if (argc < 2) {
        WriteLine(texts::kMissingArgument);
        EndSocketsLayer();
        return kExitFailure;
    }
    const char* host = argv[1];  // further arguments are ignored
    WriteLine(texts::kLookingUp, Escaped{host}, texts::kLookingUpEnd);

    LookupHost(host, aliases, addresses);
    PrintResultSections(aliases, addresses);

    EndSocketsLayer();
    return kExitSuccess;
}
