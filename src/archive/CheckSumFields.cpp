/*
 * Adds each term to the running total and, only while dumping, builds the text that WriteDump
 * later hands over.
 */
#include "archive/CheckSumFields.h"

#include "foundation/text/Format.h"

namespace Tarv {

void SumFields::AddTerm(std::u16string_view label, int32_t term)
{
    total_.Add(term);
    if (!dumping_)
        return;
    if (!terms_.empty())
        terms_ += u' ';
    // Term 12 gives "12" without a label, "ExP:12" with one.
    terms_ += label.empty() ? FormatString(u"%d", term) : FormatString(u"%s:%d", label, term);
}

void SumFields::WriteDump(SumDump& dump) const
{
    if (!title_.empty())
        dump.Line(FormatString(u"%s%d", title_, Value()));
    if (listed_)
        dump.Line(terms_);
    dump.Append(inside_);
}

} // namespace Tarv
