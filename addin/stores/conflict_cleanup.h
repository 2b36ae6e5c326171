#pragma once
// Replication conflicts: Exchange keeps the competing versions of an item
// edited by several people as embedded-item attachments of the item and may
// post a conflict notice ("IPM.Conflict.Message") that points to it. The
// clean-up removes the attached versions that are copies of the item itself,
// saves it, clears its conflict flag and deletes the notice.
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/session_root.h"
#include "addin/stores/status_cancel.h"
#include "platform/automation/variant.h"

namespace qv::stores {

inline constexpr const char* kConflictNoticeClass = "IPM.Conflict.Message";
inline constexpr std::int32_t kPR_CONFLICT_ENTRYID = 0x3FF00102;
inline constexpr std::int32_t kPR_CONFLICT_FLAG = 0x0E62000B;
inline constexpr std::int32_t kConflictSearchKeyTag = 0x300B0102;
// The attachment type of an embedded item.
inline constexpr std::int32_t kEmbeddedItemAttachment = 5;

class ConflictCleanup {
 public:
  // The session's objects give the client's NameSpace and the program-wide
  // MAPIUtils; the identity gives safe items and search keys; the root's
  // StoreID opens the conflicted item.
  ConflictCleanup(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                  runtime::ItemIdentity& identity, SessionRoot& root, StatusCancel& cancel)
      : tracer_(tracer), objects_(objects), identity_(identity), root_(root), cancel_(cancel) {}

  // Cleans up the conflict of `item`: a conflict notice (MessageClass
  // "IPM.Conflict.Message") stands for the item its PR_CONFLICT_ENTRYID
  // names; any other item is the conflicted item itself. With two or more
  // attachments, each embedded version is saved to a file in a private
  // temporary folder and opened again; a version with the item's own search
  // key is deleted, and the item saved. Then the item's conflict flag
  // (0x0E62000B) is cleared when it reads True or cannot be read, and the
  // notice is deleted; a notice whose item is not in conflict is deleted
  // unless it lies in Deleted Items. Stops at a Cancel. Raises nothing and
  // shows nothing; the conflicted item is never deleted.
  //
  // The flag is cleared and the notice deleted only when every earlier step
  // succeeded: a version that could not be saved or opened for comparison,
  // a listed version that could not be deleted or an item that could not be
  // saved leave item, flag and notice as they are, so the conflict can be
  // processed again. The temporary files are removed with their folder.
  void ResolveConflictMessage(const Variant& item);

 private:
  void Pump();
  Variant NameSpace();

  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
  runtime::ItemIdentity& identity_;
  SessionRoot& root_;
  StatusCancel& cancel_;
};

}  // namespace qv::stores
