#pragma once
// Text saves whose lists claim more items than they hold. A list of a text
// save is its count line, "<count label> <count>", followed at the same
// depth by its items, each a line or a block under the item label; it is
// told by its first item: reference lists ("id" items, whatever their
// count label) and the lists of the table below. Lists stored empty show
// no item and are left as they are.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Tarv::TestKit {

struct ClaimedLists {
    // The count lines rewritten.
    int32_t count = 0;
    // The item labels of the lists rewritten: the kinds of list reached.
    std::set<std::string> itemLabels;
};

// The item labels of every kind of list a saved galaxy holds.
const std::set<std::string>& SavedListItemLabels();

// Every list of the text save that holds an item claims `claim` items.
ClaimedLists ClaimInEveryList(std::string& saved, std::string_view claim);

} // namespace Tarv::TestKit
