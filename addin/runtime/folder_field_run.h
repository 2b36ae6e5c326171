#pragma once
// The folder fields a run of writes has seen its folders' lists hold, kept
// while the run lasts (a database import's steps). Such a run writes the
// same few user properties into item after item of the same folders, and
// each property new to its item asked for its folder's list again -
// finding and reading the list's hidden message - only to learn that the
// list held the field as it was and write nothing. Within the run a field
// once added is known to be there, exactly so (name, type, no format), and
// only the item takes it.
//
// What is kept goes with the end of the outermost run, and at once when
// any list has been written since (by this program, through any store
// object: outlook::FolderUserFieldWrites) or another user's commit has come
// in (the shared-changes mark).
#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "addin/runtime/run_scope.h"
#include "addin/runtime/shared_changes.h"

namespace qv::runtime {

class FolderFieldRun {
 public:
  explicit FolderFieldRun(const SharedChanges* shared = nullptr);

  // Runs may nest; the end of the outermost lets go of what was kept.
  void Begin() { ++depth_; }
  void End();
  bool Active() const { return depth_ > 0; }

  // The folder is named by its store object and its id there.
  struct Folder {
    const void* store = nullptr;
    std::int64_t id = 0;
  };
  // Whether, during a run, the folder's list is known to hold the field as
  // the run last added it (the name's case and the type alike).
  bool Holds(const Folder& folder, const std::string& name, std::int32_t type);
  // The run added the field to the folder's list: the list holds it now. To
  // be told right after the write, nothing else written between.
  void Added(const Folder& folder, const std::string& name, std::int32_t type);

 private:
  // Lets go of everything once a list was written or another user committed.
  void Refresh();

  int depth_ = 0;
  SharedChangesMark mark_;
  std::uint64_t writes_ = 0;
  std::set<std::tuple<const void*, std::int64_t, std::string, std::int32_t>> held_;
};

// Begins a run for as long as it lives.
using FolderFieldRunScope = RunScope<FolderFieldRun, &FolderFieldRun::Begin, &FolderFieldRun::End>;

}  // namespace qv::runtime
