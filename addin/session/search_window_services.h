#pragma once
// The session's answers to what the search windows ask: the folder model's
// lookups, the store session's ResolveFolder and the parameter store; the
// explorer list as the shell keeps it. The item windows' command-bar
// builders are met by the least the search window asks until they are built.
// The link buttons' clicks return the chosen item through the form
// controls' return and the links' field copying.
#include "addin/commandbars/links_mail_bars.h"
#include <string>

#include "addin/controls/search_return.h"
#include "addin/folders/folder_model.h"
#include "addin/inspectors/associated_field_copying.h"
#include "addin/links/field_list_copy.h"
#include "addin/parameters/parameter_store.h"
#include "addin/session/explorer_bars_window.h"
#include "addin/session/search_window.h"
#include "addin/commands/search_link_buttons.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/store_folders.h"

namespace qv::session {

class SessionSearchWindowFolders : public SearchWindowFolders {
 public:
  SessionSearchWindowFolders(folders::FolderModel& model, stores::StoreFolders& folders,
                             parameters::ParameterSession& parameters)
      : model_(model), folders_(folders), parameters_(parameters) {}
  Variant GetFolderByAlias(const std::string& alias) override;
  Variant ResolveFolder(const Variant& folder) override { return folders_.ResolveFolder(folder); }
  // Raises 5 when the set has no class of that alias.
  Variant ClassFolder(const std::string& alias) override;
  bool SearchPersonalItems(bool fallback) override;

 private:
  folders::FolderModel& model_;
  stores::StoreFolders& folders_;
  parameters::ParameterSession& parameters_;
};

// The explorer list's last wrapper. The session hub's holder of the
// client's Explorers only runs the one-time start-up, which does nothing
// once a start was attempted, and search windows open only in a running
// session: letting the holder go would change nothing, so nothing is done.
class SessionSearchExplorerList : public SearchExplorerList {
 public:
  explicit SessionSearchExplorerList(shell::ShellSession& shell) : shell_(shell) {}
  // Raises 91 without an explorer list, 9 while it is empty.
  Variant LastExplorerWrapper() override;
  void UnhookExplorers() override {}
  void HookExplorers() override {}

 private:
  shell::ShellSession& shell_;
};

// The link bar's buttons through the command-bar builders the explorer's
// bars use (AddCommandBarControl: a caption-only button, wrapped for the
// search window's wrapper and kept in its Controls: the wrapper's click
// reaches the search window's link buttons through the first stage); the
// asking window's links and mail bars are the command bars' own.
class BuilderSearchWindowBars : public SearchWindowBars {
 public:
  BuilderSearchWindowBars(ExplorerBarBuilders& builders, modCommandBar::LinksAndMailBars& bars)
      : builders_(builders), bars_(bars) {}
  Variant AddCaptionButton(const Variant& owner, const Variant& bar, const std::string& caption,
                           const std::string& tag, const std::string& toolTip) override;
  Variant SetupDefaultLinksCommandBar(const Variant& qvCommandBar, Variant& comboBoxes, Variant& buttons,
                                      Variant& window) override;
  Variant SetupEmailCommandBar(const Variant& qvCommandBar, Variant& comboBoxes, Variant& buttons) override;

 private:
  ExplorerBarBuilders& builders_;
  modCommandBar::LinksAndMailBars& bars_;
};

// What the link buttons ask: the asking control's Tag applied by the form
// controls' return, the common contact fields by the links' field copying,
// the custom fields by the associated-field copying.
class SessionSearchLinkServices : public commands::SearchLinkServices {
 public:
  SessionSearchLinkServices(controls::SearchReturn& searchReturn, links::FieldListCopy& fieldLists,
                            inspectors::AssociatedFieldCopy& customFields)
      : searchReturn_(searchReturn), fieldLists_(fieldLists), customFields_(customFields) {}
  bool ReturnValueFromTag(const Variant& chosen, const Variant& target) override {
    return searchReturn_.ReturnValueFromTag(chosen, target);
  }
  void WriteCommonContactFields(const Variant& from, const Variant& to) override {
    fieldLists_.WriteCommonContactFields(from, to, false);
  }
  void ReturnCustomFields(const Variant& source, const Variant& target) override {
    customFields_.ReturnCustomFields(source, target);
  }

 private:
  controls::SearchReturn& searchReturn_;
  links::FieldListCopy& fieldLists_;
  inspectors::AssociatedFieldCopy& customFields_;
};

}  // namespace qv::session
