#pragma once
// The search keys of linked items, kept while a run of links lasts (a
// database import's link step). Such a run links the same few items over
// and over - a company takes a link on every row of its contacts, and each
// rebuild of its link list reads the key of every item it links - and each
// key was read by opening its item again by EntryID. A search key is the
// item's own for good, so within the run the key an item was opened for
// once is answered again without opening it.
//
// Only an item that could be opened is kept (one that could not is tried
// again). What is kept goes with the end of the outermost run, and at once
// when another user's commit has come in since (the shared-changes mark):
// an item deleted or moved by another user is then looked up afresh. The
// run's own steps delete and move nothing.
#include <optional>
#include <string>
#include <unordered_map>

#include "addin/runtime/run_scope.h"
#include "addin/runtime/shared_changes.h"

namespace qv::links {

class LinkedKeyRun {
 public:
  explicit LinkedKeyRun(const runtime::SharedChanges* shared = nullptr) : mark_(shared) {}

  // Runs may nest; the end of the outermost lets go of what was kept.
  void Begin() { ++depth_; }
  void End();
  bool Active() const { return depth_ > 0; }

  // The key kept for the EntryID during a run; nothing outside one, for an
  // EntryID not kept, and after another user's commit (which drops all).
  std::optional<std::string> Kept(const std::string& entryId);
  // Keeps the key of an item that was opened (outside a run: nothing).
  void Keep(const std::string& entryId, const std::string& key);

 private:
  int depth_ = 0;
  runtime::SharedChangesMark mark_;
  std::unordered_map<std::string, std::string> keys_;
};

// Begins a run for as long as it lives.
using LinkedKeyRunScope = runtime::RunScope<LinkedKeyRun, &LinkedKeyRun::Begin, &LinkedKeyRun::End>;

}  // namespace qv::links
