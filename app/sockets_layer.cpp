#include "app/sockets_layer.h"

#include "report/line_writer.h"
#include "report/texts.h"

namespace {

// Version words keep the major number in the low byte and the minor in
// the high byte; 0x0202 asks for 2.2.
constexpr WORD kRequestedVersion = 0x0202;

// High byte first, so 2.0 (low byte 2) shows as 0.2.
void WriteVersionLine(std::string_view label, WORD version)
{
    WriteLine(label, version >> 8, ".", version & 0xFF);
}

}  // namespace

bool StartSocketsLayer(WSADATA& data)
{
    if (platform::WSAStartup(kRequestedVersion, &data) != 0) {
        WriteLine(texts::kStartupFailed);
        return false;
    }
    return true;
}

void PrintStartupReport(const WSADATA& data)
{
    WriteLine(texts::kMaxSocketsLabel, data.iMaxSockets);
    WriteLine(texts::kMaxUdpDgLabel, data.iMaxUdpDg);
    WriteLine(texts::kDescriptionLabel, Escaped{data.szDescription});
    WriteLine(texts::kSystemStatusLabel, Escaped{data.szSystemStatus});
    WriteVersionLine(texts::kHighVersionLabel, data.wHighVersion);
    WriteVersionLine(texts::kVersionLabel, data.wVersion);
    WriteLine();
}

void EndSocketsLayer()
{
    platform::WSACleanup();
}
