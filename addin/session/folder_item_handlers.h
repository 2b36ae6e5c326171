#pragma once
// The handlers behind the session folder object's followed Items
// collections: a new item of the "Field Changes" folder goes to the outside
// field-change engine; an item reaching Deleted Items is cleaned up after (a
// contact is reported to the engine for removal, the public copy of a
// personal task or appointment is deleted); a changed personal appointment
// or task refreshes its public copy; new documents need nothing; new sent
// mail goes to the sent-mail queue.
//
// The engine ("QuorvelEA.Engine") is made through the client's
// Application.CreateObject each time it is needed and let go at the end of
// the handler; when it cannot be made nothing is passed on, silently.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/folder_item_neighbours.h"
#include "addin/session/qv_folders_neighbours.h"
#include "addin/session/sent_mail_queue.h"
#include "addin/stores/message_search.h"

namespace qv::session {

struct FolderItemHandlerNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application (CreateObject, the NameSpace), clsGeneral's
  // root folder, clsCDO's session.
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::FieldPrefix& prefix;
  // GetFolderByAlias and the "Field Changes" alias of "System Folder Aliases".
  QvFolderSet& folders;
  // GetItemClassFromItem: the wrapper an item is open in.
  runtime::OpenItems& openItems;
  FolderItemRecords& records;
  // The key-field search: a public copy or a field-change record found by
  // the item's search key (CDO messages of the folder's items).
  stores::MessageSearch& search;
  // A changed personal appointment or task found again by its IDs.
  runtime::ItemLookup& lookup;
  PublicCopies& publicCopies;
};

inline constexpr const char* kFieldChangeEngineProgId = "QuorvelEA.Engine";
inline constexpr const char* kEngineRemoveAction = "Remove";
// PR_SUBJECT_PREFIX and PR_MESSAGE_CLASS, read through the CDO Fields.
inline constexpr std::int32_t kPR_SUBJECT_PREFIX = 0x003D001E;
inline constexpr std::int32_t kPR_MESSAGE_CLASS_A = 0x001A001E;

class FolderItemHandlers : public FolderItemEvents {
 public:
  FolderItemHandlers(const FolderItemHandlerNeighbours& neighbours, SentMailQueue& sentMail)
      : n_(neighbours), sentMail_(sentMail) {}

  // oDocumentItems_ItemAdd: nothing beyond the trace the folder object makes.
  void DocumentAdded(const Variant&) override {}
  // oFieldChanges_ItemAdd: AddMessage(CDO message, CDO session). A failure
  // before the engine is made is reported ("oFieldChanges_ItemAdd - ...").
  void FieldChangeAdded(const Variant& item) override;
  // oPersonalAppointmentItems_ItemChange: an appointment not open in a
  // window refreshes its public copy; failures are reported.
  void PersonalAppointmentChanged(const Variant& item) override;
  // oPersonalTaskItems_ItemChange: a task always refreshes its public copy
  // (checking its journal entry); failures are reported.
  void PersonalTaskChanged(const Variant& item) override;
  // oDeletedItems_ItemAdd: every error is passed over.
  void DeletedItemAdded(const Variant& item) override;
  // oSentItems_ItemAdd.
  void SentItemAdded(const Variant& item) override { sentMail_.SentItemAdded(item); }

  // The change handlers for the item the lookup finds by these IDs; nothing
  // when there is none. Errors are passed over.
  void PersonalAppointmentChangedById(const std::string& entryId, const std::string& storeId) override;
  void PersonalTaskChangedById(const std::string& entryId, const std::string& storeId) override;

 private:
  // A new engine, or Nothing when it cannot be made.
  Variant CreateEngine();
  Variant CdoSession();
  std::string Prefix();
  // The removal of a deleted contact: the engine hears of it only for a
  // field-change item whose root IDs name this session's root folder.
  void ReportRemovedContact(const std::string& searchKey);
  void DeletePublicCopy(const std::string& alias, const std::string& searchKey);
  bool NamesSessionRoot(const std::string& rootEntryId, const std::string& rootStoreId);

  FolderItemHandlerNeighbours n_;
  SentMailQueue& sentMail_;
};

}  // namespace qv::session
