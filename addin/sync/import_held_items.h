#pragma once
// The items the records step made, found again by their key for the link
// step: each row of a link table names its two items by key, and searching
// the folder for a key filters every item of it, while the run already
// knows which item it made for that key. The item is opened by its EntryID
// only where the search could answer nothing else: the folder held no
// items before its rows went in, it holds exactly the items the run made,
// no other item made carries the key (in any letter case), and the opened
// item still carries it. Anything else is searched as before.
//
// An item asked for again (a company on each row of its contacts) is kept
// open from its second asking on and taken up again while it holds
// nothing unsaved: opened afresh it would read what that object stored
// last.
#include <map>
#include <string>

#include "addin/sync/access_import_steps.h"
#include "addin/sync/import_neighbours.h"

namespace qv::sync {

class ImportHeldItems {
 public:
  // The items the run made in the alias's folder, keyed by `keyField`.
  ImportHeldItems(ImportNeighbours& neighbours, const ImportRun& run, const std::string& alias,
                  const std::string& keyField);

  // The item of `folder` (the alias's, as the row asks for it) whose key
  // field holds the value, as ImportNeighbours::FindByKeyField answers it.
  Variant Find(const std::string& value, const Variant& folder);

 private:
  ImportNeighbours& n_;
  std::string keyField_;
  // Folded key -> EntryID; empty EntryID: more than one item carries it.
  std::map<std::string, std::string> byKey_;
  // EntryID -> whether it was asked for before, and the item kept open.
  struct Opened {
    bool asked = false;
    Variant item = Variant::Nothing();
  };
  std::map<std::string, Opened> opened_;
};

}  // namespace qv::sync
