// Resolves the host argument, forward for a name and in reverse for a dotted
// IPv4 address, writes the lookup's own lines, and appends what the resolver
// returned to the two lists. A failed lookup is reported, never fatal.
#pragma once

#include "platform/framework.h"

void LookupHost(const char* host, platform::CStringList& aliases,
                platform::CStringList& addresses);
