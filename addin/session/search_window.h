#pragma once
// Search windows: an extra explorer window that the add-in opens on a folder
// of the folder set, so that the user picks items there and links them to
// the item whose window asked (clsGeneral.LoadVBForm). The window carries
// the temporary bar "Quorvel Link" with "&Link and Close" (Tag "QV CLink")
// and "Link Item(s)" (Tag "QV Link"), whose clicks the command buttons'
// handler links. Two kinds:
//  - the explorer kind ("frmsearch", "frmsearchsql"): the folder of the
//    alias, with the link bar; an alias without a folder is reported after
//    the window opened (on the default Contacts folder);
//  - the Word-mail kind ("frmwordsearch", "frmwordsearchsql"): the window
//    also carries the asking item window's links, mail and activity bars,
//    standing in for the product's toolbar of items edited in Word.
// The explorer wrapper of the window last opened is the session's
// search-window reference (ShellSession::SearchWindow).
#include <cstdint>
#include <string>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/shell/search_windows.h"
#include "addin/shell/shell_session.h"
#include "platform/automation/variant.h"

namespace qv::session {

inline constexpr const char* kSearchFormMode = "SearchForm";
inline constexpr const char* kLinkBarName = "Quorvel Link";
inline constexpr const char* kLinkAndCloseCaption = "&Link and Close";
inline constexpr const char* kLinkAndCloseTag = "QV CLink";
inline constexpr const char* kLinkAndCloseTip = "Link Item(s) and Close";
inline constexpr const char* kLinkItemsCaption = "Link Item(s)";
inline constexpr const char* kLinkItemsTag = "QV Link";
inline constexpr const char* kWordMailStatus = "Loading Quorvel Toolbar for Word Mail...";
inline constexpr const char* kSearchPersonalItems = "Search Personal Items";

// The mail client's default folder a new search window opens on, by the
// target folder's default message class: Contacts (10), Tasks (13),
// Journal (11) or Calendar (9); anything else Contacts.
std::int32_t SearchWindowDefaultFolder(const std::string& messageClass);

// The folder set's lookups and the parameter the search window reads. Every
// member may raise.
class SearchWindowFolders {
 public:
  virtual ~SearchWindowFolders() = default;
  // ClientObject.GetFolderByAlias: the client folder, or Nothing.
  virtual Variant GetFolderByAlias(const std::string& alias) = 0;
  // ResolveFolder: the folder to work in (a cached copy), or Nothing.
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  // colFolders(alias).Folder.
  virtual Variant ClassFolder(const std::string& alias) = 0;
  // The parameter "Search Personal Items" (not created when missing).
  virtual bool SearchPersonalItems(bool fallback) = 0;
};

// The explorer windows' registration: a window added to the client's
// Explorers gets its clsExplorer at the end of the explorer list (unless a
// listed window shows the same folder). The search window reaches the
// wrapper by name: IsSearchForm (let), Associated (set), SetExplorerObject
// (set), and as the owner of the link bar's buttons.
class SearchExplorerList {
 public:
  virtual ~SearchExplorerList() = default;
  // The last wrapper of the explorer list. Raises when there is none.
  virtual Variant LastExplorerWrapper() = 0;
  // The session hub's holder of the client's Explorers: let go while the
  // explorer kind makes its window, so that only the registration sees the
  // new window, and hooked again afterwards.
  virtual void UnhookExplorers() = 0;
  virtual void HookExplorers() = 0;
};

// The item windows' command-bar builders the search window uses. Every
// member may raise.
class SearchWindowBars {
 public:
  virtual ~SearchWindowBars() = default;
  // AddCommandBarControl for a caption-only button of the bar, owned by
  // `parentClass` (its wrapper registers in the owner's Controls); the tool
  // tip is translated by the builder, the caption is taken as given.
  virtual Variant AddCaptionButton(const Variant& parentClass, const Variant& bar, const std::string& caption,
                                   const std::string& tag, const std::string& toolTip) = 0;
  // SetupDefaultLinksCommandBar(item bar object, controls, controls, window).
  virtual Variant SetupDefaultLinksCommandBar(const Variant& qvCommandBar, Variant& first, Variant& second,
                                              Variant& window) = 0;
  // SetupEmailCommandBar(item bar object, controls, controls).
  virtual Variant SetupEmailCommandBar(const Variant& qvCommandBar, Variant& first, Variant& second) = 0;
};

struct SearchWindowNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application, clsGeneral.
  runtime::SessionObjects& objects;
  // OperationMode.
  runtime::SessionState& state;
  // The search-window reference.
  shell::ShellSession& shell;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  SearchWindowFolders& folders;
  // ClientObject.GetFolderClassByAlias(alias): the clsFolder, or Nothing.
  inspectors::FolderClassesByAlias& folderClasses;
  SearchExplorerList& explorers;
  SearchWindowBars& bars;
};

class SearchWindow : public shell::SearchWindows {
 public:
  explicit SearchWindow(const SearchWindowNeighbours& neighbours) : n_(neighbours) {}

  // clsGeneral.LoadVBForm(oItem, clsParentItem, sFormName, sFolderName,
  // oControl): opens the search window named (any letter case) for the
  // asking item wrapper on the folder of the alias; an unknown name does
  // nothing. Always False; every failing step is passed over.
  bool LoadVBForm(const Variant& item, const Variant& parentItem, const std::string& formName,
                  std::string& folderAlias, Variant& control) override;

 private:
  void OpenExplorerKind(const Variant& parentItem, const std::string& alias, const Variant& control);
  void OpenWordMailKind(const Variant& parentItem, const std::string& alias, const Variant& control);
  Variant ExplorerTarget(const std::string& alias);
  Variant WordMailTarget(const std::string& alias);
  Variant DefaultFolder(std::int32_t number);
  Variant AddExplorer(const Variant& folder);
  void HidePanes(const Variant& explorer);
  void AddLinkBar(const Variant& explorer);
  void TakeLastWrapper();
  void ClientPump();
  void GuardedPump();

  SearchWindowNeighbours n_;
};

}  // namespace qv::session
