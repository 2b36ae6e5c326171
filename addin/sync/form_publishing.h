#pragma once
// Publishing form templates (modSync.PublishForms): the template posts of
// the "Forms" folder - one attachment, an Outlook form template file, the
// subject "<alias>.oft" - published as forms into a folder's forms registry
// or the personal or organisational forms library, each form made the
// default form of new posts in its folder.
//
// A published form carries a script that runs for everyone who opens the
// folder's items, so only the set's own template posts are published, into
// a folder only by a user who owns it, and into the organisation's library
// only by a user the set counts as its administrator.
#include <functional>
#include <string>
#include <vector>

#include "addin/folders/folder_cache_rights.h"
#include "addin/folders/folder_definition_store.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/folder_rights.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::sync {

inline constexpr const char* kPublishToFolder = "folder";
inline constexpr const char* kPublishToPersonal = "personal";
inline constexpr const char* kPublishToOrganization = "organization";
inline constexpr const char* kFormsAlias = "Forms";
inline constexpr const char* kFormsDescriptionClass = "IPM.Microsoft.FolderDesign.FormsDescription";
// The folder's default post form: its message class, its display name, and
// the class again under the tag Outlook's folder design reads.
inline constexpr std::int32_t kDefPostMessageClassTag = 0x36E5001E;
inline constexpr std::int32_t kDefPostDisplayNameTag = 0x36E6001E;
inline constexpr std::int32_t kDefPostFormClassTag = 0x6800001E;

// The question before an interactive publishing ("Publish {3} forms to the
// Quorvel Folders?"); empty for a target the publishing does not know.
std::string PublishQuestion(int count, const std::string& target);

// The default post class of a form: its sub-category with blanks made "."
// and then ".to." made "."; when that does not begin with "IPM.", the
// form's own message class.
std::string DefaultPostClass(const std::string& categorySub, const std::string& messageClass);

// The alias a form post's subject names: the subject without every ".oft"
// (any case); `second` is the same without every "system " (any case) when
// the subject begins with it, else empty.
void FormAliases(const std::string& subject, std::string& first, std::string& second);

// Who may publish where.
class PublishingRights {
 public:
  virtual ~PublishingRights() = default;
  // Whether the current user owns the folder (its access list read now).
  virtual bool OwnsFolder(const Variant& folder) = 0;
  // Whether the folder set counts the current user as its administrator.
  virtual bool AdministersFolderSet() = 0;
};

// The rights as the folder model reads them: owner rights on the folder,
// and the rights on the shared folder-definition cache.
class FolderPublishingRights : public PublishingRights {
 public:
  FolderPublishingRights(folders::FolderRights& rights, folders::FolderCacheRights& cache)
      : rights_(rights), cache_(cache) {}
  bool OwnsFolder(const Variant& folder) override;
  bool AdministersFolderSet() override;

 private:
  folders::FolderRights& rights_;
  folders::FolderCacheRights& cache_;
};

struct FormPublishingNeighbours {
  // The folder of an alias, the conversions to CDO folders.
  folders::FolderModel& model;
  // The client's Application (the explorer's selection,
  // CreateItemFromTemplate) and the Redemption utilities.
  runtime::SessionObjects& objects;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  runtime::MessageBoxes& boxes;
  PublishingRights& rights;
  // The session's language ("English" publishes display names as they are).
  std::function<std::string()> language;
};

class FormPublishing {
 public:
  explicit FormPublishing(FormPublishingNeighbours& neighbours) : n_(neighbours) {}

  // Publishes the form posts of `formItems` (a list with Count and Item from
  // 1; Nothing: the active explorer's selection, when its first item's
  // subject ends in ".oft") to the target ("folder", "personal",
  // "organization", any case). Unless `noPrompt`, asks first (Yes/No, No
  // the default); No publishes nothing. For each form published its folder
  // gets the default post form properties and its forms-description message
  // the default post class - only once the form was published. Progress
  // shows in the status window, which is unloaded at the end. Raises
  // nothing; returns the number of forms published.
  int PublishForms(const Variant& formItems, const std::string& target, bool noPrompt);
  // The same for a list of items, without asking.
  int PublishForms(const std::vector<Variant>& templates, const std::string& target);

 private:
  bool PublishOne(const Variant& formItem, const std::string& target);
  bool IsTemplatePost(const Variant& item);
  void WriteDefaultPostForm(const Variant& folder, const std::string& postClass, const std::string& displayName);
  int PublishList(const std::vector<Variant>& items, const std::string& target);

  FormPublishingNeighbours& n_;
};

}  // namespace qv::sync
