/*
 * Prints the alias and address lists under their headings, each entry numbered and escaped.
 */
#include "report/list_printer.h"

#include "report/line_writer.h"
#include "report/texts.h"

void PrintStringList(const platform::CStringList& list)
{
    if (list.IsEmpty()) {
        WriteLine(texts::kListIndent, texts::kNone);
        return;
    }
    // Numbers rise with each entry, so the third alias prints after the indent as 3 and then the
    // separator.
    long long number = 1;
    for (platform::POSITION at = list.GetHeadPosition(); at != nullptr;)
        WriteLine(texts::kListIndent, number++, texts::kListSeparator, Escaped{list.GetNext(at)});
}

void PrintResultSections(const platform::CStringList& aliases,
                         const platform::CStringList& addresses)
{
    WriteLine(texts::kAliasesHeading);
    PrintStringList(aliases);
    WriteLine(texts::kAddressesHeading);
    PrintStringList(addresses);
}
