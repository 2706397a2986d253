// Every fixed text the tool prints, in one place to check against its output.
// Labels carry their own padding to 17 columns, so values start in column 18.
#pragma once

#include <string_view>

namespace texts {

inline constexpr std::string_view kBannerName = "Tembrel by the Tembrel authors (tembrel@example.org)";
inline constexpr std::string_view kBannerVersion = "Version 1.00, July 15, 1999";
inline constexpr std::string_view kBannerRule = "---------------------------";

inline constexpr std::string_view kFrameworkFailed = "Fatal Error: MFC initialization failed";
inline constexpr std::string_view kStartupFailed = "WSAStartup failed.";
inline constexpr std::string_view kMissingArgument = "You must specify a host name or an IP address.";

// Ends with a space, so the text written after it on the same line is set apart.
inline constexpr std::string_view kLookingUp = "Looking up ";
inline constexpr std::string_view kLookingUpEnd = "...";
// Both failure prefixes end with a colon and a space, ready for the value written after them on
// the same line.
inline constexpr std::string_view kForwardFailed = "gethostbyname failed: ";
inline constexpr std::string_view kReverseFailed = "gethostbyaddr failed: ";
inline constexpr std::string_view kNoAddress = "No IP address returned.";
inline constexpr std::string_view kNoAddressText = "inet_ntoa returned a null value.";
// Printed for an empty list, after the list indent.
inline constexpr std::string_view kNone = "(none)";

inline constexpr std::string_view kOfficialNameLabel = "Official name:   ";
inline constexpr std::string_view kPrimaryAddressLabel = "Primary address: ";
// These labels carry the field names of the WSADATA structure that WSAStartup fills in.
inline constexpr std::string_view kMaxSocketsLabel = "iMaxSockets:     ";
inline constexpr std::string_view kMaxUdpDgLabel = "iMaxUdpDg:       ";
inline constexpr std::string_view kDescriptionLabel = "szDescription:   ";
inline constexpr std::string_view kSystemStatusLabel = "szSystemStatus:  ";
inline constexpr std::string_view kHighVersionLabel = "wHighVersion:    ";
inline constexpr std::string_view kVersionLabel = "wVersion:        ";

// The headings are written on lines of their own, and their list entries follow on the lines after
// them.
inline constexpr std::string_view kAliasesHeading = "Aliases: ";
inline constexpr std::string_view kAddressesHeading = "Addresses: ";
// The indent before each numbered list entry; PrintStringList also puts it before the (none) line.
inline constexpr std::string_view kListIndent = "                 ";
// Between an entry's number and its escaped text, as in "1: name".
inline constexpr std::string_view kListSeparator = ": ";

}  // namespace texts
