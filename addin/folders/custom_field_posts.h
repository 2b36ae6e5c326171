#pragma once
// The custom fields posts: the user-defined fields of every folder of the
// folder set, one post per field in the folder of alias "Custom Fields"
// (Subject: the alias of the folder that owns the field; body: the field
// name, ", " and the field's type number; class "IPM.Post"). The export
// (ClientObject.ReadCustomFields) writes them, the import
// (ClientObject.WriteCustomFields) puts them back as the folders' field
// lists; AddFieldToFolder adds one field to a folder's list.
#include <cstdint>
#include <optional>
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/runtime/folder_user_fields.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::folders {

inline constexpr const char* kCustomFieldsAlias = "Custom Fields";

// A field as a post's body names it.
struct CustomFieldEntry {
  std::string name;
  std::int32_t type = 0;
};

// The body the export writes: the name, ", " and the type text.
std::string CustomFieldBody(const std::string& name, const std::string& typeText);
// A post's body read back: exactly one comma, a name that is not blank and
// holds no "[" or "]", and a type part that, without its spaces, carriage
// returns and line feeds, is a whole number naming a user-property type (or
// 0, a text field). Nothing for any other body.
std::optional<CustomFieldEntry> ParseCustomFieldBody(const std::string& body);
// Whether the number is a type a user property can have (0 counts as text).
bool IsUserPropertyType(std::int32_t type);

// What the posts ask beyond the folder model: the reader of a folder's field
// list and the key-field search (the folder's hidden field-definitions
// message).
struct CustomFieldNeighbours {
  modQVL::FolderUserFields& userFields;
  stores::MessageSearch& search;
};

class CustomFieldPosts {
 public:
  CustomFieldPosts(FolderModel& model, CustomFieldNeighbours& neighbours);

  // The export. Per folder of the set with a client folder, in set order,
  // every field of its list ("QVL." and "QV$." in the list read as the
  // user-property prefix) whose entry is a name and a type gets its post: a
  // post of the same folder and field (the name in any case) is brought up
  // to date (written only when its body differs; further copies of it,
  // which earlier exports left, are deleted), any other field gets a new
  // post. Posts of fields no longer listed stay. Window messages run after
  // each entry. The first failure ends the export with the box
  // "ReadCustomFields - " source CRLF number TAB description; the posts
  // written before stay.
  void ReadCustomFields();

  // The import. Every post of the "Custom Fields" folder whose Subject is
  // the alias of a class of the set with a client folder (not the "Custom
  // Fields" folder itself) and whose body reads as a field is taken; only
  // then is each such folder's field list emptied (its hidden
  // "IPC.MS.REN.USERFIELDS" message deleted) and its fields added in the
  // posts' order. A folder without a valid post keeps its list.
  void WriteCustomFields();

  // Adds the field to the folder's list (a client or CDO folder): a new
  // item of the folder, never saved, gets the user property with the
  // folder-fields flag. Type 0 is text (1). True when the property was made.
  bool AddFieldToFolder(const Variant& folder, const std::string& fieldName, std::int32_t fieldType = 0);

  // Whether the folder property-page component ("QuorvelPP.Quorvel") can be
  // created; the object is released at once.
  bool FolderPropertyPage();

 private:
  FolderModel& model_;
  CustomFieldNeighbours& neighbours_;
};

}  // namespace qv::folders
