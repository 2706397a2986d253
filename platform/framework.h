// The small part of a Windows application framework that the tool uses:
// one application object, its initialisation for a console program, and a
// list of strings. Ours on every system; only the process services at the
// end come from each system's folder under platform/.
#pragma once

#include "system_api.h"

#include <string>
#include <vector>

namespace platform {

struct CWinApp {
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 0;
};

// The one application object, which exists before main runs.
CWinApp* AfxGetApp();

// Records the process's start-up values in the application object and
// prepares the console streams. Fails when either value is missing.
bool AfxWinInit(HINSTANCE instance, HINSTANCE previousInstance,
                LPSTR commandLine, int showCommand);

// An ordered list that owns copies of the texts added to it.
class CStringList {
public:
    void AddTail(const char* text) { entries_.emplace_back(text); }
    bool IsEmpty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<std::string> entries_;
};

// Process services, from the system.
HINSTANCE GetModuleHandleA(const char* moduleName);
LPSTR GetCommandLineA();
void PrepareConsoleOutput();

}  // namespace platform
