// The small part of a Windows application framework that the tool uses:
// one application object, its initialisation for a console program, and a
// list of strings. Ours on every system; only the process services at the
// end come from each system's folder under platform/.
#pragma once

#include "system_api.h"

namespace platform {

struct CWinApp {
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 0;
};

// The one application object, which exists before main runs.
CWinApp* AfxGetApp();

// Records the process's start-up values in the application object and
// makes a failed write an error rather than a signal (IgnoreWriteSignals).
// Fails when either value is missing.
bool AfxWinInit(HINSTANCE instance, HINSTANCE previousInstance,
                LPSTR commandLine, int showCommand);

// An ordered list that owns copies of the texts added to it, read from
// head to tail by position:
//     for (POSITION at = list.GetHeadPosition(); at != nullptr;)
//         use(list.GetNext(at));
// Running out of memory ends the process, as an uncaught failure would.
struct CStringListNode;
using POSITION = const CStringListNode*;

class CStringList {
public:
    CStringList() = default;
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
    ~CStringList();

    void AddTail(const char* text);
    bool IsEmpty() const { return head_ == nullptr; }
    POSITION GetHeadPosition() const { return head_; }
    const char* GetNext(POSITION& position) const;

private:
    CStringListNode* head_ = nullptr;
    CStringListNode* tail_ = nullptr;
};

// Process services, from the system. On Linux the command line is what
// main was given, kept by KeepCommandLine before the run starts; and the
// signals that a failed write raises there are ignored, so that the write
// fails instead (IgnoreWriteSignals).
void KeepCommandLine(int argc, char** argv);
HINSTANCE GetModuleHandleA(const char* moduleName);
LPSTR GetCommandLineA();
void IgnoreWriteSignals();

}  // namespace platform
