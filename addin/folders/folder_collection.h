#pragma once
// A folder set (colFolders): folder classes in the order they were added,
// most of them under their alias as key. A key lookup ignores letter case;
// re-adding under a key replaces the entry and moves it to the end; entries
// without a key are reached by position or by walking the set. Nothing here
// raises: a missing entry is nullptr, a failed step changes nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/runtime/execution_log.h"
#include "platform/automation/object.h"

namespace qv::folders {

// Scripts reach a set by name (folder_collection_members.cpp): Add, Item
// (the default member; a text is a key, a number a position), Count,
// Remove, and For Each over its classes.
class colFolders : public Object {
 public:
  explicit colFolders(modQVL::ExecutionLog& tracer);
  // A set of a session's folder model: once `session` has gone, the set
  // still serves its classes but traces nothing (the log went with it).
  colFolders(modQVL::ExecutionLog& tracer, std::weak_ptr<const void> session);
  // Binds a set made apart (a load's) to the session it is put into.
  void BindSession(std::weak_ptr<const void> session) {
    session_ = std::move(session);
    sessionBound_ = true;
  }
  ~colFolders() override;
  colFolders(const colFolders&) = delete;
  colFolders& operator=(const colFolders&) = delete;

  std::string TypeName() const override { return "colFolders"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  // Adds the class (under `key` when given, replacing the entry under that
  // key, in any case) at the end; returns the class given.
  FolderClassPtr add(FolderClassPtr folderClass, const std::optional<std::string>& key = std::nullopt);
  // The class under the key (any case) or at the 1-based position; nullptr
  // when there is none.
  FolderClassPtr Item(const std::string& key) const;
  FolderClassPtr Item(std::int32_t position) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  // Removes the entry at the 1-based position (none outside the range).
  void Remove(std::int32_t position);
  // Removes every entry whose FolderAlias equals the text exactly (letter
  // case included); the key is not used.
  void Remove(const std::string& alias);

  // The classes in their order (for-each over the set).
  std::vector<FolderClassPtr> Classes() const;

 private:
  struct Entry {
    std::optional<std::string> key;
    FolderClassPtr folderClass;
  };
  std::vector<Entry>::const_iterator FindKey(const std::string& key) const;

  // Whether the log may be written: always for a set of no session.
  bool Traces() const { return !sessionBound_ || !session_.expired(); }

  modQVL::ExecutionLog& tracer_;
  std::weak_ptr<const void> session_;
  bool sessionBound_ = false;
  std::vector<Entry> entries_;
};

}  // namespace qv::folders
