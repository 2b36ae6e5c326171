#pragma once
// The part of opening an item that the item wrappers share
// (modQVL.CommonOpenEventHandler): the wrapper's Open event calls it once its
// associated item has been accepted. It marks a new item, repairs the links
// of an existing activity kept in a public folder or a store file, hands the
// folder class's associating fields between a new item and the item it was
// opened from, brings the window to the front when the folder class asks,
// refreshes the links of a new journal entry or document, clears the key
// properties a copied item carries, wraps the window's built-in Save, Post
// and Save-and-New buttons, and enables Save-and-New by the user's right to
// create items.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/item_user_fields.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The folder rights as the open handler asks them.
class OpenFolderModel {
 public:
  virtual ~OpenFolderModel() = default;
  // ClientObject.MessageCanCreate: whether the user may create items there.
  virtual bool MessageCanCreate(const Variant& folder) = 0;
};

// The store tests of the store session.
class OpenStoreTests {
 public:
  virtual ~OpenStoreTests() = default;
  virtual bool IsPublicStore(const Variant& object) = 0;
  virtual bool IsPSTstore(const Variant& object) = 0;
};

// What the open handler asks of the links.
class OpenLinks {
 public:
  virtual ~OpenLinks() = default;
  // ClientObject.RepairLinks(wrapper, True, True, False, False, False): finds
  // the item's links and key fields again by search key.
  virtual void RepairLinks(const Variant& wrapper) = 0;
  // ClientObject.WriteAssociatingFields(folderClass, associated, item,
  // writeIfEmpty, checkEntryId, overWrite), in memory (nothing is saved).
  virtual void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                                      bool writeIfEmpty, bool checkEntryId, bool overWrite) = 0;
};

// The session values the open handler reads.
class OpenSettings {
 public:
  virtual ~OpenSettings() = default;
  // The CDO item-write switch as the parameters loaded it.
  virtual bool UsingCDOItemWrite() = 0;
  // The alias the system folder alias map gives for a standard name
  // ("Users"); raises when the map has none.
  virtual std::string SystemFolderAlias(const std::string& standardName) = 0;
};

// The command dispatcher's button wrapper: a new, unbound clsCommandBarButton
// (SetObject, ParentItemClass, ItemID set by name).
class ItemButtonWrappers {
 public:
  virtual ~ItemButtonWrappers() = default;
  virtual Variant NewButtonWrapper() = 0;
};

struct CommonOpenNeighbours {
  // The clsFolder of the wrapper's alias (and of the alias with itself).
  FolderClassesByAlias& folderClasses;
  OpenFolderModel& folders;
  OpenStoreTests& stores;
  OpenLinks& links;
  // A new journal entry or document linked from the item it was opened from.
  ItemLinking& linking;
  OpenSettings& settings;
  ItemButtonWrappers& buttons;
  ItemUserFields& fields;
  runtime::FieldPrefix& prefix;
  // The client's Application (its Version).
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// The built-in controls of the item window whose clicks the product takes
// over, by the item's message class, the wrapper's alias and the client's
// version: a post of the "E-Mail" folder 2575 and 2989 (Post, Save); any
// other item but a contact, an appointment or an OLE-class item 1975 (Save
// and Close), under version 11 not for mail and posts; a contact 1975 and
// 1665 (Save and New); nothing for the rest.
std::vector<std::int32_t> OpenButtonIds(const std::string& alias, const std::string& messageClass,
                                        const std::string& version);

class CommonOpenHandler {
 public:
  explicit CommonOpenHandler(const CommonOpenNeighbours& neighbours) : n_(neighbours) {}

  // Runs the shared open steps for the wrapper. Every step but the last runs
  // with its errors passed over; a wrapper without Alias ends it at once. The
  // create-right step reports a failure in the standard form
  // ("CommonOpenEventHandler - ...") and ends. Nothing is saved.
  void CommonOpenEventHandler(const Variant& wrapper);

 private:
  void RepairIfCandidate(const Variant& wrapper, const Variant& item, const Variant& folderClass);
  void ApplyFolderClass(const Variant& wrapper, const Variant& item, const std::string& alias,
                        const Variant& folderClass, bool isNew);
  void RefreshNewLinks(const Variant& wrapper, const Variant& item, const std::string& alias);
  void ClearCopiedKeys(const Variant& item);
  void WrapButtons(const Variant& wrapper, const Variant& item, const std::string& alias);
  void ApplyCreateRight(const Variant& item, const std::string& alias);
  std::string Version();

  CommonOpenNeighbours n_;
};

}  // namespace qv::inspectors
