#pragma once
// Publishing form templates (modSync.PublishForms): the template posts of
// the "Forms" folder - one attachment, an Outlook form template file, the
// subject "<alias>.oft" - published as forms into a folder's forms registry
// or the personal or organisational forms library.
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::sync {

inline constexpr const char* kPublishToFolder = "folder";
inline constexpr const char* kPublishToPersonal = "personal";
inline constexpr const char* kPublishToOrganization = "organization";

struct FormPublishingNeighbours {
  // The folder of an alias (GetFolderByAlias).
  folders::FolderModel& model;
  // The client's Application (CreateItemFromTemplate).
  runtime::SessionObjects& objects;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
};

class FormPublishing {
 public:
  explicit FormPublishing(FormPublishingNeighbours& neighbours) : n_(neighbours) {}

  // Publishes the template of each item whose subject ends in ".oft" (any
  // case): "folder" into the forms registry of the folder whose alias is
  // the subject without ".oft" and without a leading "system " (any case),
  // "personal" or "organization" into that library. The template file is
  // written to a private temporary folder, under a name that cannot leave
  // it, and removed afterwards. Items of another subject, a target the
  // publishing does not know, an alias of no folder, and a template that
  // cannot be read or published are passed over. Progress shows in the
  // status window, which is unloaded at the end. Nothing is asked (the
  // confirmation of an interactive publishing is not built). Raises
  // nothing; returns the number of forms published.
  int PublishForms(const std::vector<Variant>& templates, const std::string& target);

 private:
  bool PublishOne(const Variant& templateItem, const std::string& target);

  FormPublishingNeighbours& n_;
};

}  // namespace qv::sync
