#pragma once

enum ExitStatus {
    kExitSuccess = 0,  // the lookup ran, whatever it found
    kExitFailure = 1,  // no framework, no sockets layer, or no argument
};

// The whole run, in its one fixed order; returns the exit status.
int RunTembrel(int argc, char* argv[]);
