#pragma once
// What the Outlook Bar group (modCommandBar::OutlookBar) asks of the
// session: the root folder and the explorers of the client, the folder
// model's aliases and classes, the parameter "Outlook Bar Default
// ShortCuts" and the language, whether the start-up found the Outlook Bar
// pane, and the explorer bars' builders for a popup's buttons.
#include <string>
#include <vector>

#include "addin/commandbars/outlook_bar.h"
#include "addin/folders/folder_model.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/translator.h"
#include "addin/session/explorer_bars_window.h"
#include "addin/session/post_load_steps.h"

namespace qv::session {

struct OutlookBarParts {
  runtime::SessionObjects& objects;
  folders::FolderModel& folders;
  parameters::ParameterSession& parameters;
  modLanguage::LanguageSession& language;
  runtime::Translator& translator;
  OutlookBarPaneNote& pane;
  ExplorerBarBuilders& builders;
};

class SessionOutlookBarNeighbours : public modCommandBar::OutlookBarNeighbours {
 public:
  explicit SessionOutlookBarNeighbours(const OutlookBarParts& parts) : p_(parts) {}
  Variant RootFolder() override;
  Variant ActiveExplorer() override;
  // An explorer wrapper's window (GetExplorerObject).
  Variant ExplorerOf(const Variant& owner) override;
  Variant Namespace() override;
  Variant FolderByAlias(const std::string& alias) override { return p_.folders.GetFolderByAlias(alias); }
  std::string AliasByFolder(const Variant& folder) override { return p_.folders.GetAliasByFolder(folder); }
  std::vector<std::string> FolderClassIds() override;
  // In the multi-language mode created with the default list and read
  // untranslated; else translated and not created. Never from the cache.
  std::string ShortcutList() override;
  // Created with the list when the parameter does not exist.
  void WriteShortcutList(const std::string& list) override;
  bool MultiLanguage() override { return p_.parameters.MultiLanguage; }
  std::string CurrentLanguage() override { return p_.language.CurrentLanguage(); }
  std::string Translate(const std::string& text) override { return p_.translator.Translate(text); }
  bool OutlookBarPaneFound() override { return p_.pane.OutlookBarPaneFound(); }
  // AddCommandBarControl (a button appended, wrapped for the owner) and
  // SetFace of the message class.
  Variant AddPopupButton(const Variant& owner, const Variant& popup, const std::string& caption,
                         const std::string& tag, const std::string& messageClass, const Variant& folder) override;

 private:
  OutlookBarParts p_;
};

}  // namespace qv::session
