#include "report/list_printer.h"

#include "report/line_writer.h"
#include "report/texts.h"

void PrintStringList(const platform::CStringList& list)
{
    if (list.IsEmpty()) {
        WriteLine(texts::kListIndent, texts::kNone);
        return;
    }
    long long position = 1;
    for (const std::string& entry : list)
        WriteLine(texts::kListIndent, position++, texts::kListSeparator, entry);
}

void PrintResultSections(const platform::CStringList& aliases,
                         const platform::CStringList& addresses)
{
    WriteLine(texts::kAliasesHeading);
    PrintStringList(aliases);
    WriteLine(texts::kAddressesHeading);
    PrintStringList(addresses);
}
