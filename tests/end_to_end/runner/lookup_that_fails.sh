#!/bin/sh
# Stands in for the tool: reports that the lookup of its argument failed.
printf 'Looking up %s...\ngethostbyname failed: 1001\nAliases: \n                 (none)\nAddresses: \n                 (none)\n' "$1"
