/*
 * Tests LookupHost against a scripted platform: each case puts a Script in place, runs one lookup
 * with its standard output captured, and then checks the exact printed lines, the alias and
 * address lists it filled, and the single sockets call it made. The cases cover forward lookups by
 * name, reverse lookups where the host parses as an address, failure codes, and the bounds on
 * reading address bytes.
 */
#include "lookup/lookup_host.h"
#include "tests/captured_output.h"
#include "tests/scripted_platform.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// One lookup and all it must yield: lines is the exact captured output, aliases and addresses are
// the lists in order, and call is the one sockets call the script must record.
struct LookupCase {
    const char* description;
    const char* host;
    Script script;
    std::string lines;
    std::vector<std::string> aliases;
    std::vector<std::string> addresses;
    std::string call;
};

// Walks the list from its head; GetNext hands back the entry at the position and advances it, so
// the loop stops once the position becomes nullptr.
std::vector<std::string> Entries(const platform::CStringList& list)
{
    std::vector<std::string> entries;
    for (platform::POSITION at = list.GetHeadPosition(); at != nullptr;)
        entries.emplace_back(list.GetNext(at));
    return entries;
}

// The script is reset before the case's script is assigned, so calls recorded by an earlier case
// cannot appear in this one; the comparison against a one-element vector fails on a missing call
// as well as on an extra one.
void Check(const LookupCase& testCase)
{
    SCOPED_TRACE(testCase.description);
    ResetScript();
    TheScript() = testCase.script;
    platform::CStringList aliases;
    platform::CStringList addresses;
    const CapturedOutput output = Capture([&] { LookupHost(testCase.host, aliases, addresses); });
    EXPECT_EQ(output.out, testCase.lines);
    EXPECT_EQ(Entries(aliases), testCase.aliases);
    EXPECT_EQ(Entries(addresses), testCase.addresses);
    EXPECT_EQ(SocketsCalls(), std::vector<std::string>{testCase.call});
}

// A script that answers with the entry; textless names, in dotted form, the addresses for which
// the script yields no text, so LookupHost must report them and leave them out.
Script Answering(ScriptedEntry entry, std::vector<std::string> textless = {})
{
    Script script;
    script.entry = std::move(entry);
    script.textlessAddresses = std::move(textless);
    return script;
}

// A script with no entry, only the last error that the sockets layer reports.
Script Failing(int code)
{
    Script script;
    script.lastError = code;
    return script;
}

const std::string a1 = AddressBytes("10.0.0.1");
const std::string a2 = AddressBytes("10.0.0.2");
const std::string a3 = AddressBytes("10.0.0.3");

TEST(LookupHost, ForwardLookupReportsPrimaryAddressNameAndLists)
{
    const LookupCase cases[] = {
        {"the first address is printed and listed too", "www.example",
         Answering({"www.example", {"alias.example", "other.example"}, {a1, a2}}),
         "Primary address: 10.0.0.1\nOfficial name:   www.example\n",
         {"alias.example", "other.example"}, {"10.0.0.1", "10.0.0.2"}, "gethostbyname www.example"},
        {"order and duplicates are the resolver's", "dup",
         Answering({"dup", {"b", "a", "b"}, {a2, a1, a2}}),
         "Primary address: 10.0.0.2\nOfficial name:   dup\n",
         {"b", "a", "b"}, {"10.0.0.2", "10.0.0.1", "10.0.0.2"}, "gethostbyname dup"},
        {"an entry without addresses says so", "bare",
         Answering({"bare", {"alias"}, {}}),
         "No IP address returned.\nOfficial name:   bare\n", {"alias"}, {}, "gethostbyname bare"},
        {"a null official name shows as (none)", "noname",
         Answering({std::nullopt, {}, {a1}}),
         "Primary address: 10.0.0.1\nOfficial name:   (none)\n", {}, {"10.0.0.1"},
         "gethostbyname noname"},
        {"an empty official name shows as nothing", "empty",
         Answering({"", {}, {a1}}),
         "Primary address: 10.0.0.1\nOfficial name:   \n", {}, {"10.0.0.1"},
         "gethostbyname empty"},
        {"an address without text is reported and left out", "gap",
         Answering({"gap", {}, {a1, a2, a3}}, {"10.0.0.2"}),
         "Primary address: 10.0.0.1\nOfficial name:   gap\ninet_ntoa returned a null value.\n",
         {}, {"10.0.0.1", "10.0.0.3"}, "gethostbyname gap"},
        {"a first address without text shows as (none)", "first",
         Answering({"first", {}, {a1, a2}}, {"10.0.0.1"}),
         "Primary address: (none)\nOfficial name:   first\ninet_ntoa returned a null value.\n",
         {}, {"10.0.0.2"}, "gethostbyname first"},
        {"the official name is shown escaped; aliases are kept as they came", "odd",
         Answering({"tab\there\nline\\", {"evil\x1B]0;pwned\x07"}, {a1}}),
         "Primary address: 10.0.0.1\nOfficial name:   tab\\009here\\010line\\\\\n",
         {"evil\x1B]0;pwned\x07"}, {"10.0.0.1"}, "gethostbyname odd"},
        {"255.255.255.255 is the parser's no-address value, so a name", "255.255.255.255",
         Answering({"broadcast", {}, {AddressBytes("255.255.255.255")}}),
         "Primary address: 255.255.255.255\nOfficial name:   broadcast\n", {},
         {"255.255.255.255"}, "gethostbyname 255.255.255.255"},
    };
    for (const LookupCase& testCase : cases)
        Check(testCase);
}

TEST(LookupHost, ReverseLookupAsksForFourBytesOfAnInetAddress)
{
    const LookupCase cases[] = {
        {"no primary-address line; the entry's addresses are listed", "10.1.2.3",
         Answering({"ten.example", {"alias"}, {AddressBytes("10.1.2.3")}}),
         "Official name:   ten.example\n", {"alias"}, {"10.1.2.3"}, "gethostbyaddr 10.1.2.3 4 2"},
        {"whatever the parser accepts is an address", "127.1",
         Answering({"localhost", {}, {AddressBytes("127.0.0.1")}}),
         "Official name:   localhost\n", {}, {"127.0.0.1"}, "gethostbyaddr 127.0.0.1 4 2"},
    };
    for (const LookupCase& testCase : cases)
        Check(testCase);
}

TEST(LookupHost, AFailureNamesTheCallAndTheCodesOffsetFromTheSocketsBase)
{
    // The printed number is the code minus 10000, so 11001 prints as 1001. INT_MIN minus 10000 is
    // -2147493648, which is beyond int, so the expected output shows the subtraction carried out
    // in a wider type.
    const LookupCase cases[] = {
        {"host not found", "missing", Failing(11001), "gethostbyname failed: 1001\n", {}, {},
         "gethostbyname missing"},
        {"no data", "nodata", Failing(11004), "gethostbyname failed: 1004\n", {}, {},
         "gethostbyname nodata"},
        {"the base itself", "base", Failing(10000), "gethostbyname failed: 0\n", {}, {},
         "gethostbyname base"},
        {"a code under the base is negative", "low", Failing(9999), "gethostbyname failed: -1\n",
         {}, {}, "gethostbyname low"},
        {"the lowest code does not overflow", "min", Failing(INT_MIN),
         "gethostbyname failed: -2147493648\n", {}, {}, "gethostbyname min"},
        {"the highest code does not overflow", "max", Failing(INT_MAX),
         "gethostbyname failed: 2147473647\n", {}, {}, "gethostbyname max"},
        {"a reverse failure names its own call", "10.9.9.9", Failing(11001),
         "gethostbyaddr failed: 1001\n", {}, {}, "gethostbyaddr 10.9.9.9 4 2"},
    };
    for (const LookupCase& testCase : cases)
        Check(testCase);
}

TEST(LookupHost, AddressEntriesAreReadForAtMostFourBytesAndNeverPastTheirLength)
{
    // Four real address bytes followed by twelve filler bytes, none of which may appear in the
    // output.
    const std::string sixteen = AddressBytes("10.1.2.3") + std::string(12, '\x7f');
    const LookupCase cases[] = {
        {"two-byte entries fill the rest with zeros", "short",
         Answering({"short", {}, {"\x0a\x01", "\x0a\x02"}, 2}),
         "Primary address: 10.1.0.0\nOfficial name:   short\n", {}, {"10.1.0.0", "10.2.0.0"},
         "gethostbyname short"},
        {"sixteen-byte entries give their first four", "long",
         Answering({"long", {}, {sixteen}, 16}),
         "Primary address: 10.1.2.3\nOfficial name:   long\n", {}, {"10.1.2.3"},
         "gethostbyname long"},
        {"zero-length entries read nothing", "zero",
         Answering({"zero", {}, {""}, 0}),
         "Primary address: 0.0.0.0\nOfficial name:   zero\n", {}, {"0.0.0.0"},
         "gethostbyname zero"},
        {"a negative length reads nothing", "negative",
         Answering({"negative", {}, {""}, -1}),
         "Primary address: 0.0.0.0\nOfficial name:   negative\n", {}, {"0.0.0.0"},
         "gethostbyname negative"},
    };
    for (const LookupCase& testCase : cases)
        Check(testCase);
}

}  // namespace
