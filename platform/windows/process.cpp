// On Windows the process services are the system's own.
#include "platform/framework.h"

namespace platform {

HINSTANCE GetModuleHandleA(const char* moduleName)
{
    return ::GetModuleHandleA(moduleName);
}

// Windows keeps the command line itself.
void KeepCommandLine(int /*argc*/, char** /*argv*/) {}

LPSTR GetCommandLineA()
{
    return ::GetCommandLineA();
}

// A write to a pipe whose reader has gone fails here; nothing can end the
// process for it.
void IgnoreWriteSignals() {}

}  // namespace platform
