#pragma once
// The small item procedures of the session state object (clsGeneral), which
// the control binding, the folder model, the links, the mail linking, the
// synchronisation and the item wrappers call on the session's one instance:
// whether an item still answers, opening an item of a folder by a field
// value, two properties of an item read through CDO, the temporary folder,
// and the search-window hook of the item wrappers' Open, which does nothing.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::shell {

// What DisplayItem asks of the folder model and the client.
class GeneralItemFolders {
 public:
  virtual ~GeneralItemFolders() = default;
  // The client folder of the folder set's class of that alias
  // (colFolders(alias).Folder); Nothing when there is none.
  virtual Variant FolderOfAlias(const std::string& alias) = 0;
  // Whether a filter of the folder may name the field (a built-in property
  // or a field the folder knows); False for anything else.
  virtual bool FolderKnowsField(const Variant& folder, const std::string& field) = 0;
};

struct GeneralItemNeighbours {
  modQVL::ExecutionLog& tracer;
  // clsCDO's Session, for the reads through CDO.
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  GeneralItemFolders& folders;
};

// The MAPI properties MessageAuthor and CurrentUserName read.
inline constexpr std::int32_t kPrSentRepresentingName = 0x0042001E;
inline constexpr std::int32_t kPrLastModifierName = 0x3FFA001E;
// The field DisplayItem looks in when none is named.
inline constexpr const char* kDisplayItemDefaultField = "FileAs";

// `text` as a quoted value of the client's filter dialect: in apostrophes,
// each apostrophe doubled, so that no value can change the filter around it.
std::string QuotedFilterValue(const std::string& text);

class GeneralItemHelpers {
 public:
  explicit GeneralItemHelpers(const GeneralItemNeighbours& neighbours) : n_(neighbours) {}

  // True when the item's Class can be read (False for a deleted or released
  // item, or Nothing). Traced ("clsGeneral").
  bool ItemExists(const Variant& item);
  // Opens the first item of the folder of `folderAlias` whose field (FileAs
  // when none is named) equals `value`, in the restriction's order; nothing
  // for an empty value or when no item matches. The field must be one the
  // folder knows and the value is quoted, so a Tag or a value can never
  // change the filter. Any failure, an unknown field included, is shown once
  // in the standard form ("DisplayItem - ..."). False after such a failure,
  // True otherwise (also when nothing matched).
  bool DisplayItem(const std::string& folderAlias, const std::string& field, const std::string& value);
  // The sent-on-behalf-of name (PR_SENT_REPRESENTING_NAME) and the last
  // modifier's name (PR_LAST_MODIFIER_NAME) of the item's stored message,
  // read through the CDO session; empty when the item was never saved,
  // there is no session, or the message lacks the property.
  std::string MessageAuthor(const Variant& item);
  std::string CurrentUserName(const Variant& item);
  // The temporary folder, with a trailing separator. Traced.
  std::string WindowsTempPath();
  // The item wrappers' search-window hook: always False, so that their Open
  // goes on. Traced.
  bool SearchFormItemOpen(const Variant& classItem, const Variant& item, const Variant& associated,
                          const std::string& alias, const std::string& associatedAlias);

 private:
  std::string StoredMessageField(const Variant& item, std::int32_t tag);

  GeneralItemNeighbours n_;
};

// Adds clsGeneral's members for these procedures to its member table:
// ItemExists(oItem), DisplayItem(sFolder, sField, sValue),
// MessageAuthor(oItem), CurrentUserName(oItem), WindowsTempPath() and
// SearchFormItemOpen(oClassItem [, oItem, oAssociated, sAlias,
// sAssociatedAlias]).
void AddGeneralItemMembers(MemberTable& table);

}  // namespace qv::shell
