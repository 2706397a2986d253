// The start, start-up report and end that bracket every use of the sockets
// layer. The layer is ended once after every start that succeeded.
#pragma once

#include "platform/sockets.h"

// Starts the layer with version 2.2; on failure says so and returns false.
bool StartSocketsLayer(WSADATA& data);

// Six lines, alphabetical by field name, then an empty line.
void PrintStartupReport(const WSADATA& data);

void EndSocketsLayer();
