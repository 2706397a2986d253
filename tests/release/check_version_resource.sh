#!/usr/bin/env bash
# usage: check_version_resource.sh VERSION_RESOURCE EXE VERSION
#
# The Windows program's version resource, read from its image by the
# VERSION_RESOURCE reader, says what Windows' file properties should show:
# the release VERSION as file and product version, the product, what the
# program is, and its copyright.
set -u
reader=$1 exe=$2 version=$3
strings=StringFileInfo/040904B0
expected="fixed file version $version.0
fixed product version $version.0
$strings/CompanyName=The Tembrel authors
$strings/FileDescription=Tembrel host lookup
$strings/FileVersion=$version
$strings/InternalName=tembrel
$strings/LegalCopyright=Copyright 2026 The Tembrel authors. MIT licence.
$strings/OriginalFilename=tembrel.exe
$strings/ProductName=Tembrel
$strings/ProductVersion=$version"
actual=$("$reader" "$exe") || { echo "FAIL $exe: no readable version resource"; exit 1; }
if [ "$actual" != "$expected" ]; then
    echo "FAIL $exe: its version resource differs:"
    diff -u --label expected --label actual <(echo "$expected") <(echo "$actual")
    exit 1
fi
echo "ok   $exe: version $version, Tembrel, its description and copyright"
