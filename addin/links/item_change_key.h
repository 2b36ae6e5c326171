#pragma once
// The change key of an item (ClientObject.GetChangeKey): what tells one
// stored version of an item from the next. A personal folders file keeps no
// change key the program can read, so there it is the item's search key
// followed by its last-modification time ("YYMMDDHHNNSS", 12 digits);
// elsewhere it is the item's PR_CHANGE_KEY as upper-case hexadecimal text,
// read through its safe item (or, for a CDO message, its own field).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addin/links/field_change_log.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::links {

inline constexpr std::int32_t kPR_CHANGE_KEY = 0x65E20102;
inline constexpr std::int32_t kPR_LAST_MODIFICATION_TIME = 0x30080040;

// Whether an item lies in a personal folders file (IsPSTstore).
class PersonalStoreTest {
 public:
  virtual ~PersonalStoreTest() = default;
  virtual bool IsPSTstore(const Variant& object) = 0;
};

class ChangeKeys : public ItemChangeKeys {
 public:
  // The MAPIUtils of the session's clsCDO reads the properties.
  ChangeKeys(PersonalStoreTest& stores, runtime::ItemIdentity& identity, const runtime::SessionObjects& objects,
             modQVL::ExecutionLog& tracer)
      : stores_(stores), identity_(identity), objects_(objects), tracer_(tracer) {}

  // The empty text for Nothing, for a safe item outside a personal folders
  // file (it has no safe item of its own) and whenever it cannot be read.
  std::string GetChangeKey(const Variant& item) override;

  // One row of a folder's contents read in one pass: the item's EntryID,
  // its change key as GetChangeKey gives it, and the text of one of its
  // user properties ("" when it has none).
  struct FolderKeyRow {
    std::string entryId;
    std::string changeKey;
    std::string text;
  };
  // The rows of the folder's items (not its hidden ones), in the folder's
  // order, read through one contents table rather than item by item.
  // Nothing for a folder of a personal folders file (its keys come from each
  // item's search key and time) or one that cannot be read so: the caller
  // then reads the items one by one.
  std::optional<std::vector<FolderKeyRow>> FolderKeys(const Variant& folder, const std::string& userProperty);

 private:
  std::string PersonalStoreKey(const Variant& item);
  std::string StoredChangeKey(const Variant& item);

  PersonalStoreTest& stores_;
  runtime::ItemIdentity& identity_;
  const runtime::SessionObjects& objects_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::links
