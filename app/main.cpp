// tembrel NAME | tembrel A.B.C.D
//
// Looks one host up through the system's resolver: forward for a name, in
// reverse for a dotted IPv4 address. Prints a banner, what the sockets layer
// reports about itself, then the official name and numbered lists of the
// aliases and addresses. Exits 0 once a lookup has run, found or not, and 1
// without an argument or a working sockets layer.
#include "app/run_tembrel.h"
#include "platform/framework.h"

int main(int argc, char* argv[])
{
    platform::KeepCommandLine(argc, argv);
    return RunTembrel(argc, argv);
}
