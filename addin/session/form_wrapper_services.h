#pragma once
// What the list boxes, check boxes, text boxes and command buttons of the
// item windows' forms (clsListBox, clsCheckBox, clsTextBox,
// clsCommandButton) and the command buttons' Tag commands are made with in
// the running add-in: the folder model and the system folder aliases, item
// field access, the control lookups, the search windows and DisplayItem of
// the session state object, a control's linked item, the form-script bridge
// and the message pump.
#include <memory>
#include <string>

#include "addin/controls/button_tag_actions.h"
#include "addin/controls/check_box_wrapper.h"
#include "addin/controls/command_button_wrapper.h"
#include "addin/controls/control_wrapper.h"
#include "addin/controls/form_wrapper_neighbours.h"
#include "addin/controls/linked_item.h"
#include "addin/controls/list_box_wrapper.h"
#include "addin/controls/text_box_wrapper.h"
#include "addin/folders/folder_model.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/shell/general_item_folders.h"
#include "addin/shell/general_item_helpers.h"
#include "addin/shell/search_windows.h"
#include "addin/stores/folder_conversion.h"

namespace qv::session {

struct FormWrapperSessionParts {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::SessionObjects& objects;
  const parameters::LoadedParameters& loaded;
  folders::FolderModel& folders;
  runtime::ItemFields& fields;
  runtime::FieldPrefix& prefix;
  stores::FolderConversion& conversion;
  shell::SearchWindows& searchWindows;
  shell::GeneralItemFolders& itemFolders;
  controls::LinkedItems& linked;
};

// The system folder aliases' name for a standard alias; empty for none.
std::string SessionSystemFolderAlias(const parameters::LoadedParameters& loaded, const std::string& standard);

class SessionButtonTagNeighbours : public controls::ButtonTagNeighbours {
 public:
  explicit SessionButtonTagNeighbours(const FormWrapperSessionParts& parts)
      : p_(parts), display_({parts.tracer, parts.objects, parts.boxes, parts.itemFolders}) {}

  std::string FolderAliasOfItem(const Variant& item) override;
  std::string PickListFolderAlias() override;
  void OpenSearchWindow(const Variant& item, const Variant& itemWrapper, const std::string& window,
                        const std::string& folderAlias, const Variant& button) override;
  bool DisplayItem(const std::string& folderAlias, const std::string& field, const std::string& value) override {
    return display_.DisplayItem(folderAlias, field, value);
  }
  Variant ControlFromItem(const Variant& item, const std::string& name) override;
  Variant ControlByTypeAndTag(const Variant& controls, const std::string& type, const std::string& tag) override;
  Variant FieldValue(const Variant& item, const std::string& name) override {
    return p_.fields.FormFieldValue(item, name, true);
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override {
    p_.fields.WriteUserProperty(item, name, value);
  }

 private:
  FormWrapperSessionParts p_;
  shell::GeneralItemHelpers display_;
};

class SessionFormWrapperNeighbours : public controls::FormWrapperNeighbours {
 public:
  explicit SessionFormWrapperNeighbours(const FormWrapperSessionParts& parts) : p_(parts) {}

  std::string Prefix() override { return p_.prefix.Prefix(); }
  std::string SystemFolderAlias(const std::string& standard) override {
    return SessionSystemFolderAlias(p_.loaded, standard);
  }
  bool HasUserProperty(const Variant& item, const std::string& name) override;
  bool EnsureTextField(const Variant& item, const std::string& name) override;
  std::string UserPropertyText(const Variant& item, const std::string& name) override;
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    p_.fields.WriteUserProperty(item, name, Variant(value));
  }
  Variant ControlByTypeAndTag(const Variant& controls, const std::string& type, const std::string& tag) override;
  // The client folder of the alias "Journals"; Nothing when the set has none.
  Variant JournalFolder() override;
  std::string DefaultMessageClass(const Variant& folder) override;
  Variant LinkedItem(const Variant& control, bool anyFolder) override {
    return p_.linked.GetLinkedItemFromControl(control, anyFolder);
  }
  bool ExplorerShown() override;
  void Pump() override;

 private:
  FormWrapperSessionParts p_;
};

// The session's form-wrapper services, once for all windows; binding makes
// each window's wrappers with the New... members.
struct SessionFormWrappers {
  explicit SessionFormWrappers(const FormWrapperSessionParts& parts)
      : buttonNeighbours(parts),
        neighbours(parts),
        buttons({parts.tracer, parts.boxes, parts.prefix, buttonNeighbours}),
        services{scripts, neighbours, buttons, parts.tracer, parts.boxes} {}
  SessionFormWrappers(const SessionFormWrappers&) = delete;
  SessionFormWrappers& operator=(const SessionFormWrappers&) = delete;

  std::shared_ptr<controls::ListBoxWrapper> NewListBox() const { return controls::ListBoxWrapper::Create(services); }
  std::shared_ptr<controls::CheckBoxWrapper> NewCheckBox() const { return controls::CheckBoxWrapper::Create(services); }
  std::shared_ptr<controls::TextBoxWrapper> NewTextBox() const { return controls::TextBoxWrapper::Create(services); }
  std::shared_ptr<controls::CommandButtonWrapper> NewCommandButton() const {
    return controls::CommandButtonWrapper::Create(services);
  }

  SessionButtonTagNeighbours buttonNeighbours;
  SessionFormWrapperNeighbours neighbours;
  controls::ButtonTagActions buttons;
  controls::FormScriptEvents scripts;
  controls::FormWrapperServices services;
};

}  // namespace qv::session
