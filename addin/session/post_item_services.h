#pragma once
// The session's answers to the post wrapper's own behaviour
// (items::PostItemClass): the loaded system folder aliases and the folder
// model's aliases, the parameter store, the loader's refresh and pick-list
// cache, item field access, the links' link-field rebuild, the safe item
// for a body, the form's list box and the new e-mail message shown in
// place of a post the E-mail folder does not keep.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/contact_recipients.h"
#include "addin/inspectors/item_close.h"
#include "addin/items/post_item_neighbours.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/link_services.h"

namespace qv::session {

struct PostItemSessionParts {
  folders::FolderModel& folderModel;
  parameters::LoadedParameters& loaded;
  parameters::ParameterSession& parameters;
  parameters::ParameterLoader& loader;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  SessionLinkFieldsRebuild& linkFields;
  runtime::SessionObjects& objects;
  inspectors::ActiveWindowRecord& activeWindow;
  inspectors::ContactRecipients& recipients;
  modQVL::ExecutionLog& tracer;
};

class SessionPostItems : public items::PostItemFolders,
                         public items::PostItemSettings,
                         public items::PostItemRecords,
                         public items::PostItemWindows {
 public:
  explicit SessionPostItems(const PostItemSessionParts& parts) : p_(parts) {}

  // Raises 5 for a name the loaded "System Folder Aliases" lack.
  std::string SystemFolderAlias(const std::string& systemName) override;
  std::string FolderAliasOf(const Variant& item) override;
  std::string ParentFolderAliasOf(const Variant& item) override;

  bool RefreshParametersOn() override;
  std::string FieldChangeColumns() override;
  void ReloadParameters() override { p_.loader.Parameters(false); }
  // Posted to the session's event loop: it runs once the event being
  // handled (the client's close, its save included) is done, unless the
  // session has ended by then.
  void ReloadParametersAfterClose() override;
  void EmptyPickListCache() override;

  Variant FieldValue(const Variant& item, const std::string& name) override;
  bool EnsureTextField(const Variant& item, const std::string& name) override;
  void WriteTextField(const Variant& item, const std::string& name, const std::string& value) override;
  void UpdateQvLinks(const Variant& wrapper, bool noSave, bool force) override {
    p_.linkFields.UpdateQvLinks(wrapper, noSave, force);
  }
  void ClearBody(const Variant& item) override;

  // The first list box tagged "Field=qvPickValues" (any case) on the pages
  // of the wrapper's window, frames and multipages included.
  std::optional<std::vector<std::string>> PickValueEntries(const Variant& wrapper) override;
  // A new message of the Outbox, addressed to the item of clsGeneral's
  // active item window when that is a contact of the folder set, shown.
  void ShowNewMail() override;

 private:
  PostItemSessionParts p_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv::session
