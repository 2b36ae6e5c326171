#pragma once
// How the client prints an item in its memo style (Item::PrintOut): a job
// titled with the item's name, one page holding the item's name as heading,
// its header fields (those of its kind that have a value, with the captions
// its window gives them), then its body.
#include <string>
#include <vector>

#include "platform/windows/printers.h"

namespace qv::outlook {

class Item;

// The header fields of the memo style, caption and value, in order; fields
// without a value are left out.
std::vector<win::PrintLine> MemoHeaderLines(Item& item);
// The item's body as running text, nothing when it is empty.
std::vector<win::PrintLine> MemoBodyLines(Item& item);
// The whole memo-style job.
win::PrintJob MemoStyleJob(Item& item);

}  // namespace qv::outlook
