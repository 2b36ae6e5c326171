#pragma once
// A folder class (clsFolder, addin/folders) as the add-in's C++ above the
// folder model reads it: the plain settings its definition loads (association, key-field and
// item-window switches, field lists), kept as fields, and the members whose
// reads apply rules (alias, parent alias, display field and words, the two
// key fields, the client folder). Reached from the Variant that holds a
// class with AsAddinObject<FolderClassFace>; scripts and forms read the same
// values by name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv::runtime {

// A list member of a folder class: an ordered list of texts.
using FolderTextList = std::vector<std::string>;

// The settings a folder definition gives a class; each read returns what
// was written.
struct FolderClassSettings {
  bool AssociatingKeyIsPrimary = false;
  bool AssociatedKeyIsPrimary = false;
  bool IncludeInLinks = false;
  bool AddSaveAndCloseButton = false;
  bool WriteFieldChangesUsingCDO = false;
  bool EmailToolBar = false;
  bool LinksToolBar = false;
  std::int32_t FormHeight = 0;
  std::int32_t FormWidth = 0;
  FolderTextList FieldAttributes;
  bool ActivateInspectorOnOpen = false;
  FolderTextList RegardingToolBarItems;
  bool RegardingToolBar = false;
  std::string DefaultTabFolderAlias;
  FolderTextList DefaultToolBarItems;
  FolderTextList AssociatingFields;
  FolderTextList AssociatedFields;
  bool GetAssociatingFields = false;
  bool GetAssociatedFields = false;
  bool DefaultToolBar = false;
  std::string ConnectKeyField;
  bool Required = false;
  bool ReturnDefaultField = false;
  bool Enabled = false;
  bool AllowLinks = false;
  bool ReturnCustomFields = false;
  bool GeneralDetails = false;
  // The aliases the folder associates: an association folder holds two, the
  // associating folder's first.
  FolderTextList Associations;
};

class FolderClassFace : public FolderClassSettings {
 public:
  virtual ~FolderClassFace() = default;
  virtual std::string FolderAlias() = 0;
  // The parent's alias, resolved first while the session runs.
  virtual std::string ParentFolderAlias() = 0;
  // The client folder, opened on first read.
  virtual Variant Folder() = 0;
  // The display field of the items and the singular word for one of them
  // (the defaults clsFolder documents apply).
  virtual std::string DefaultField() = 0;
  virtual std::string FolderItem() = 0;
  // The plural word for the items ("Contacts"), for captions of many.
  virtual std::string FolderItems() = 0;
  // The user properties holding the associating and associated items' keys.
  virtual std::string AssociatingKeyField() = 0;
  virtual std::string AssociatedKeyField() = 0;
};

// The text at a 1-based position of a list member, as the list's Item
// answers it: raises 9 outside the list.
inline std::string FolderListItem(const FolderTextList& list, std::int32_t position) {
  if (position < 1 || static_cast<std::size_t>(position) > list.size()) {
    Raise(err::SubscriptOutOfRange, "Collection", "Subscript out of range");
  }
  return list[static_cast<std::size_t>(position - 1)];
}

}  // namespace qv::runtime
