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
// last. The item the records step made for a key is taken up at its first
// asking while the store still holds what it saved (no save of anyone
// else since): opened afresh it would read that. From then on it is kept
// open as any other.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "addin/sync/access_import_steps.h"
#include "addin/sync/import_neighbours.h"

namespace qv::sync {

class ImportHeldItems {
 public:
  // The items the run made in the alias's folder, keyed by `keyField`. The
  // items the records step left open for the alias move here (the run
  // holds them no longer).
  ImportHeldItems(ImportNeighbours& neighbours, ImportRun& run, const std::string& alias, const std::string& keyField);

  // The item of `folder` (the alias's, as the row asks for it) whose key
  // field holds the value, as ImportNeighbours::FindByKeyField answers it.
  Variant Find(const std::string& value, const Variant& folder);

 private:
  ImportNeighbours& n_;
  std::string keyField_;
  // Folded key -> EntryID; empty EntryID: more than one item carries it.
  std::map<std::string, std::string> byKey_;
  // EntryID -> whether it was asked for before, and the item kept open.
  // One the records step made is taken up only while the store holds what
  // it saved: it was never read back, and another session may have saved
  // the item since.
  struct Opened {
    bool asked = false;
    Variant item = Variant::Nothing();
    bool made = false;
  };
  std::map<std::string, Opened> opened_;
};

// The association items one link entry made, for the search each row
// makes for an association of its pair (the client's filter on the two
// items' keys). In an association folder that held no items when the
// entry first searched it, the search can find only the items the entry
// made since: a pair none of them carries (in any letter case) has none.
class ImportMadeAssociations {
 public:
  explicit ImportMadeAssociations(ImportNeighbours& neighbours) : n_(neighbours) {}

  // Whether the search for the pair of key values would find nothing. The
  // first asking counts the folder's items.
  bool NoneFor(const Variant& folder, const std::string& valueA, const std::string& valueB);
  // The item the making answered (Nothing when none): what it carries in
  // the two key fields is what a later search would compare.
  void Made(const Variant& association, const std::string& keyFieldA, const std::string& keyFieldB);

 private:
  ImportNeighbours& n_;
  bool counted_ = false;
  bool known_ = false;
  // The folded key values the items made carry.
  std::set<std::pair<std::string, std::string>> pairs_;
};

}  // namespace qv::sync
