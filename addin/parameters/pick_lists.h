#pragma once
// Pick lists: items of the pick-list folder (subject: the list's name, user
// property "<prefix>PickValues": entries separated by ";", each a display
// text optionally followed by a delimiter and a code).
#include <string>

#include "platform/automation/variant.h"

namespace qv::client_object {
class ClientSession;
}

namespace qv::parameters {

inline constexpr const char* kPickValuesProperty = "PickValues";

// What the pick lists need of the list loaders and the add-in shell; the
// add-in's session gives it, a test hands in a fake.
class PickListSources {
 public:
  virtual ~PickListSources() = default;
  // The pick-list item of that name, found the one way the list loaders find
  // it (the key-field search on the subject among the ordinary items of the
  // pick-list folder, the name untranslated); Nothing when there is none.
  // Raises when the pick-list folder cannot be looked up.
  virtual Variant FindPickList(const std::string& pickList) = 0;
  // LoadPickListFromFolder / LoadPickListFromItem (the control binding).
  virtual void LoadFromFolder(Variant& control, const std::string& alias, const std::string& boundColumn, bool sorted,
                              const std::string& restrict, std::string& dataColumn) = 0;
  virtual void LoadFromItem(Variant& control, const std::string& pickList, bool sorted,
                            const std::string& restriction) = 0;
  // The user-property prefix (the add-in shell).
  virtual std::string Prefix() = 0;
};

// The display text of the first entry whose code matches, or the empty text.
// Without a format both codes are trimmed; with one, the caller's code must
// equal the trimmed stored code formatted by the pattern.
std::string DisplayTextForCode(const std::string& pickValues, const std::string& code, const std::string& delimiter,
                               const std::string& format);

// The "<prefix>PickValues" text of a pick-list item; empty when it has none.
std::string PickValuesOf(const Variant& pickListItem, const std::string& prefix);

// ClientObject's pick-list members, over the session's pick-list sources
// (the pick-list folder is the one the loaded "System Folder Aliases" name
// "PickLists"). The fills do nothing while no session runs. A pick list's
// name is looked up as given: the translation of a name is the list
// loaders' own step.
void FillPickListFromFolder(client_object::ClientSession& session, Variant& control, const std::string& folderAlias,
                            const std::string& boundColumn, bool sorted, const std::string& restrict,
                            std::string& dataColumn);
void FillPickList(client_object::ClientSession& session, Variant& control, const std::string& pickList, bool sorted,
                  const std::string& restriction);
// Whether an item of the pick-list folder has the name as its subject.
bool PickListExistsByName(client_object::ClientSession& session, const std::string& pickList);
// An empty delimiter becomes "=" (and the caller's variable receives it).
std::string GetPickListItemByCode(client_object::ClientSession& session, const std::string& pickList,
                                  const std::string& code, std::string& delimiter, std::string& format);

}  // namespace qv::parameters
