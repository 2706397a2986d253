// The numbered lists that end every run.
#pragma once

#include "platform/framework.h"

// One line per entry, numbered from 1 and escaped as every text from
// outside the tool is (Escaped), or a single "(none)" line.
void PrintStringList(const platform::CStringList& list);

// "Aliases: " and its list, then "Addresses: " and its list.
void PrintResultSections(const platform::CStringList& aliases,
                         const platform::CStringList& addresses);
