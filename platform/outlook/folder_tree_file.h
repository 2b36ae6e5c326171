#pragma once
// A tree of folders described in a file: each folder with its container
// class, its hidden (or visible) messages and their named fields, and the
// custom forms published into it. `LoadFolderTree` reads and checks a file
// (with the form files it names) completely; `CreateFolderTree` then makes
// the tree in a store. The format is in docs/platform/outlook.md, "The
// folder-tree file".
//
//   <folderTree>
//     <folder name="Quorvel" class="IPF.Note" description="Quorvel">
//       <message class="IPM.Quorvel.FolderLocation" subject="IPM.Note.Quorvel">
//         <field name="Enabled" type="bool" value="true"/>
//         <field name="DefaultField" type="string" value="Subject"/>
//         <field name="FormHeight" type="long" value="0"/>
//         <field name="Associations" type="list">
//           <item>Contacts</item>
//           <item>Companies</item>
//         </field>
//       </message>
//       <form file="forms/contact.xml" default="true"/>
//       <folder name="Contacts" class="IPF.Contact"> ... </folder>
//     </folder>
//   </folderTree>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapi/fwd.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

enum class TreeFieldType { Bool, String, Long, List };

// One named property of PS_PUBLIC_STRINGS, of the type given: PT_BOOLEAN,
// PT_STRING8, PT_LONG or PT_MV_STRING8.
struct TreeField {
  std::string name;
  TreeFieldType type = TreeFieldType::String;
  bool flag = false;               // bool
  std::int32_t number = 0;         // long
  std::string text;                // string
  std::vector<std::string> items;  // list, in order
};

struct TreeMessage {
  std::string messageClass;
  std::string subject;
  bool hidden = true;  // an associated message of the folder
  std::vector<TreeField> fields;

  // The field of that name (any case), or nullptr.
  const TreeField* Field(std::string_view name) const;
};

struct TreeForm {
  std::string file;  // as the tree names it: a path relative to the tree file's folder
  // The folder's items are made with this form (PR_DEF_POST_MSGCLASS).
  bool isDefault = false;
  FormDefinition definition;  // filled by LoadFolderTree
};

struct TreeFolder {
  std::string name;
  std::string containerClass = "IPF.Note";
  std::string description;  // PR_COMMENT, when not empty
  std::vector<TreeMessage> messages;
  std::vector<TreeForm> forms;
  std::vector<TreeFolder> folders;

  // The subfolder of that name (any case), or nullptr.
  const TreeFolder* Subfolder(std::string_view folderName) const;
};

struct FolderTree {
  // Made below the folder the tree is created in, in this order.
  std::vector<TreeFolder> folders;
};

// Folders nest at most this deep.
inline constexpr int kFolderTreeMaxDepth = 32;

// Reads the text of a folder-tree file. Forms are named, not read. Raises 5
// (source "Folder tree") with a message that names the place for text that
// is no valid tree; nothing is kept from a bad text.
FolderTree ParseFolderTree(const std::string& xmlText);

// A folder-tree file is read when it is a regular file of at most this many
// bytes; so is each form file it names (kMaxFormFileBytes).
inline constexpr std::size_t kMaxFolderTreeFileBytes = std::size_t{16} * 1024 * 1024;

// Reads a folder-tree file and the form files it names (relative to the
// tree file's folder; a name leading out of that folder is refused). Raises
// 53 for a missing file, 5 for a bad one and for one that is no regular
// file (a pipe, a device, a link to one) or is larger than the bound.
FolderTree LoadFolderTree(const std::string& path);

// Makes the tree below `parent`: its folders (none of the tree's top
// folders may exist there yet), then in each folder its messages, saved,
// then its forms, published into the folder (olFolderRegistry) through the
// session's FormDescription. Everything is checked first (names free, every
// form's pages buildable), so a tree that cannot be made creates nothing;
// a store failure half-way removes the folders made so far. Returns the
// top folders made.
std::vector<mapi::FolderPtr> CreateFolderTree(Session& session, const FolderTree& tree, const mapi::FolderPtr& parent);

}  // namespace qv::outlook
