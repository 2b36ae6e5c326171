#pragma once
// Four small helpers that place a folder or a text within the folder set:
// whether a folder hangs directly below the root, the folder class a folder
// met outside the loaded set gets, the folder alias a caption stands for,
// and the message class of a folder's default form. They keep no state and
// never show a message; a step that fails leaves its default.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/stores/folder_conversions.h"
#include "addin/stores/folder_session_values.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/message_search.h"
#include "addin/stores/session_root.h"
#include "platform/automation/variant.h"

namespace qv::stores {

// The session's map from system folder keys ("Users", "E-mail") to their
// aliases in the loaded folder set (parameter "System Folder Aliases"),
// kept by the parameters. Raises when the key is missing.
class SystemFolderAliases {
 public:
  virtual ~SystemFolderAliases() = default;
  virtual std::string AliasOf(const std::string& key) = 0;
};

// The message class of a folder's forms description and the class it holds.
inline constexpr const char* kFormsDescriptionClass = "IPM.Microsoft.FolderDesign.FormsDescription";
inline constexpr std::int32_t kPR_DEF_POST_MSGCLASS = 0x36E5001E;
inline constexpr std::int32_t kPR_CONTAINER_CLASS = 0x3613001E;
inline constexpr std::int32_t kPR_FORMS_DESCRIPTION_CLASS = 0x6800001E;

// The folder's posting-form class (PR_DEF_POST_MSGCLASS, read through a
// Redemption MAPIFolder bound to the folder); empty when it has none or it
// cannot be read.
std::string FolderPostingFormClass(const Variant& folder);

class FolderHelpers {
 public:
  FolderHelpers(modQVL::ExecutionLog& tracer, FolderSet& folders, FolderConversions& conversions,
                MessageSearch& search, SystemFolderAliases& aliasMap, SessionRoot& root,
                const FolderSessionValues& values)
      : tracer_(tracer),
        folders_(folders),
        conversions_(conversions),
        search_(search),
        aliasMap_(aliasMap),
        root_(root),
        values_(values) {}

  // True when the folder's class has a parent folder and that parent is the
  // current root. Not traced.
  bool IsChildOfSystemRoot(const Variant& folder);
  // Gives the class of `alias` the folder (a CDO folder is turned into its
  // mail-client folder first): an existing class only gets the folder; a
  // new class gets the folder, its path, its parent, the parent's alias and
  // is enabled.
  void AddToFolderCollection(const Variant& folder, const std::string& alias);
  // The alias a caption or name stands for: a registered alias as it is,
  // else the first rule its lower-cased text matches, else that text.
  std::string GetFolderAliasByText(const std::string& text);
  // The message class of the folder's default form: its default post class,
  // else the class its forms description names, else its container class
  // with "IPF." made "IPM."; empty when none can be read.
  std::string GetFolderMessageClass(const Variant& folder);

 private:
  std::string AliasMapEntry(const std::string& key);

  modQVL::ExecutionLog& tracer_;
  FolderSet& folders_;
  FolderConversions& conversions_;
  MessageSearch& search_;
  SystemFolderAliases& aliasMap_;
  SessionRoot& root_;
  const FolderSessionValues& values_;
};

}  // namespace qv::stores
