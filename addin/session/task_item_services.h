#pragma once
// What the task wrappers ask of the session (items::TaskItemNeighbours,
// items::PublicTaskNeighbours): the store classification, the form's design
// mode, item field access, the user links, the link-field rebuild, the
// loaded parameters, the folder model's naming field, the keyboard, the
// user's own Tasks folder and the contact linking.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/items/task_item_neighbours.h"
#include "addin/links/contact_linking.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/parent_default_fields.h"
#include "addin/links/user_links.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/store_classification.h"

namespace qv::session {

struct TaskItemSessionParts {
  stores::StoreClassification& storeClasses;
  runtime::ItemFields& fields;
  links::UsersLinker& users;
  links::LinkListRebuild& linkFields;
  const parameters::LoadedParameters& loaded;
  // ClientObject.GetDefaultFieldValue.
  links::DisplayValues& displayValues;
  const runtime::SessionObjects& objects;
};

class SessionTaskItems : public items::TaskItemNeighbours {
 public:
  explicit SessionTaskItems(const TaskItemSessionParts& parts) : p_(parts) {}
  bool IsMailboxStore(const Variant& item) override { return p_.storeClasses.IsMailboxStore(item); }
  bool FormInDesignMode(const Variant& item) override;
  std::string UserProperty(const Variant& item, const std::string& name) override;
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    p_.fields.WriteUserProperty(item, name, Variant(value));
  }
  void LinkUsers(const Variant& wrapper, bool forceLink) override { p_.users.LinkUsers(wrapper, forceLink); }
  bool UpdateQvLinks(const Variant& wrapper, bool noSave, bool force) override {
    return p_.linkFields.UpdateQvLinks(wrapper, noSave, force);
  }
  bool SubjectDefaultAsName() override { return p_.loaded.Flag("Task Subject Default as Name"); }
  // The item's display value (the links' GetDefaultFieldValue) as text.
  std::string DefaultFieldValue(const Variant& item, const std::string& alias) override;
  // "{END}" for the task's window, only while that window has the keyboard:
  // keys are never typed into whatever other window is in front.
  void CursorToEnd(const Variant& item) override;

 private:
  TaskItemSessionParts p_;
};

class SessionPublicTasks : public items::PublicTaskNeighbours {
 public:
  SessionPublicTasks(const runtime::SessionObjects& objects, stores::FolderHelpers& folderHelpers)
      : objects_(objects), folderHelpers_(folderHelpers) {}
  Variant NewPersonalTask() override;

 private:
  const runtime::SessionObjects& objects_;
  stores::FolderHelpers& folderHelpers_;
};

}  // namespace qv::session
