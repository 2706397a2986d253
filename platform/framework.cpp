/*
 * Holds the one application object and fills it in. AfxWinInit ignores the write signals before it
 * checks its arguments, so that happens even when it fails.
 */
#include "platform/framework.h"

namespace platform {

namespace {
CWinApp theApp;
}

CWinApp* AfxGetApp()
{
    return &theApp;
}

bool AfxWinInit(HINSTANCE instance, HINSTANCE /*previousInstance*/,
                LPSTR commandLine, int showCommand)
{
    IgnoreWriteSignals();
    if (instance == nullptr || commandLine == nullptr)
        return false;
    theApp.m_hInstance = instance;
    theApp.m_lpCmdLine = commandLine;
    theApp.m_nCmdShow = showCommand;
    return true;
}

}  // namespace platform
