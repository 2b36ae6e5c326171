#include "addin/runtime/folder_field_run.h"

#include "platform/automation/object.h"
#include "platform/outlook/userfields.h"

namespace qv::runtime {

FolderFieldRun::FolderFieldRun(const SharedChanges* shared)
    : mark_(shared), writes_(outlook::FolderUserFieldWrites()) {}

void FolderFieldRun::End() {
  if (depth_ == 0) return;
  if (--depth_ == 0) held_.clear();
}

void FolderFieldRun::Refresh() {
  const std::uint64_t writes = outlook::FolderUserFieldWrites();
  const bool moved = mark_.Moved();
  if (writes == writes_ && !moved) return;
  writes_ = writes;
  held_.clear();
}

bool FolderFieldRun::Holds(const Folder& folder, const std::string& name, std::int32_t type) {
  if (!Active() || folder.store == nullptr) return false;
  Refresh();
  return held_.count({folder.store, folder.id, name, type}) > 0;
}

void FolderFieldRun::Added(const Folder& folder, const std::string& name, std::int32_t type) {
  if (!Active() || folder.store == nullptr) return;
  // The write just made may have moved the count: what was kept before it
  // still stands only when nobody else wrote, which the caller vouches for.
  if (mark_.Moved()) held_.clear();
  writes_ = outlook::FolderUserFieldWrites();
  // The write replaced every field of that name in any case.
  std::erase_if(held_, [&](const auto& kept) {
    return std::get<0>(kept) == folder.store && std::get<1>(kept) == folder.id && EqualsNoCase(std::get<2>(kept), name);
  });
  held_.insert({folder.store, folder.id, name, type});
}

}  // namespace qv::runtime
