#pragma once
// The product's command bars of one explorer window (clsExplorer's
// SetupQuorvelCommandBar): the toolbar "Quorvel" in every explorer window
// and, in the window that started the session, the popup "Q&uorvel" in the
// main menu bar, the take-over of the client's own New and Delete commands
// and the Sync popup, whose building switches the contact synchronisation on
// for the session (SyncMenuBuilt).
//
// Every control carries its command in its Tag; the control wrappers made
// here live in the explorer wrapper's Controls. Each step runs on its own: a
// control that cannot be made is left out and the next one is still made.
// Only a toolbar that cannot be added is reported (in a plain message box),
// and then nothing else is built.
#include <cstdint>
#include <string>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/session/explorer_bars_window.h"
#include "platform/automation/variant.h"

namespace qv::runtime {
class MessageBoxes;
class Translator;
}  // namespace qv::runtime

namespace qv::modQVL {
struct ExecutionLog;
class LoggingSwitches;
}  // namespace qv::modQVL

namespace qv::session {

inline constexpr const char* kToolbarName = "Quorvel";
inline constexpr const char* kMainMenuCaption = "Q&uorvel";
inline constexpr const char* kMainMenuTag = "Quorvel";
inline constexpr const char* kMenuBarName = "Menu Bar";
inline constexpr std::int32_t kHelpMenuId = 30010;
inline constexpr std::int32_t kDeleteControlId = 478;
inline constexpr std::int32_t kNewAppointmentId = 1106;

// A built-in control of the client's explorer that the default window's
// toolbar takes over: the Tag and BeginGroup given to the control itself.
// An empty Tag leaves the control's own Tag.
struct TakenOverControl {
  std::int32_t id;
  const char* tag;
  bool beginGroup;
};
inline constexpr TakenOverControl kToolbarTakeOvers[] = {
    {1106, "Alias=Appointments;Action=Add", true},
    {1754, "Alias=Appointments;Action=Add;Type=Request", false},
    {1100, "Alias=Tasks;Action=Add", false},
    {2006, "Alias=Tasks;Action=Add;Type=Request", false},
    {1990, "Alias=Journals;Action=Add", false},
    {1757, "", false},
};

// The session values and neighbours' answers the builder reads, each when
// it needs it.
class ExplorerToolbarSources {
 public:
  virtual ~ExplorerToolbarSources() = default;
  // The system parameter "Recent Items" (the recent list's capacity).
  virtual std::int32_t RecentItemsCapacity() = 0;
  // The system parameter "Import Contact Items into Quorvel".
  virtual bool ImportContactItems() = 0;
  // The system parameter "Link Personal Contacts": the button that attaches
  // the selected mail to the user's own contacts.
  virtual bool LinkPersonalContacts() = 0;
  // "Companies", or "Accounts" for a folder set without "Companies".
  virtual std::string CompanyFolderAlias() = 0;
  // Whether the start-up could make the folder property-page component.
  virtual bool PropertyPageAvailable() = 0;
  // The language of the loaded translation table ("English" ...).
  virtual std::string InterfaceLanguage() = 0;
  // The language of the parameters in use: the per-user setting
  // "Parameters" of "Startup", "English" when there is none.
  virtual std::string ParameterLanguage() = 0;
  // The recent-items recordset of the root folder.
  virtual Variant RecentItems() = 0;
  // The client's Application.Version.
  virtual std::string OutlookVersion() = 0;
  // clsGeneral's SetupAs ("PST-Online", "Exch-Offline" ...) and its root
  // folder (QuorvelFolder).
  virtual std::string StoreLocation() = 0;
  virtual Variant RootFolder() = 0;
  // ClientObject's GetFolderByAlias(alias); Nothing when there is none.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // The client's default folder of that number (olFolderInbox 6,
  // olFolderContacts 10); Nothing when there is none.
  virtual Variant DefaultFolder(std::int32_t which) = 0;
  // Word's installation and the product's bar in its normal template.
  virtual bool IsWordInstalled() = 0;
  virtual bool IsWordToolbarPresent() = 0;
};

struct ExplorerToolbarNeighbours {
  ExplorerBarBuilders& builders;
  ExplorerToolbarSources& sources;
  // ClientObject's GetFolderClassByAlias(alias, "", Nothing, True).
  inspectors::FolderClassesByAlias& folderClasses;
  runtime::Translator& translator;
  runtime::MessageBoxes& boxes;
  modQVL::LoggingSwitches& logging;
  modQVL::ExecutionLog& tracer;
  // The session's SyncMenuBuilt: set when the default window's Sync popup
  // is built, never cleared.
  bool& syncMenuBuilt;
};

class ExplorerToolbar {
 public:
  explicit ExplorerToolbar(const ExplorerToolbarNeighbours& neighbours) : n_(neighbours) {}

  // SetupQuorvelCommandBar for the window: deletes its old bar "Quorvel"
  // (and, in the default window, the old main-menu popup) and builds them
  // anew.
  void SetupQuorvelCommandBar(ExplorerBarsWindow& window);

 private:
  struct Build;
  void BuildToolbarHead(Build& b);
  void TakeOverNewCommands(Build& b);
  void BuildRecentControls(Build& b);
  void RemoveMainMenu(Build& b);
  void BuildExportButton(Build& b);
  void BuildMainMenuHead(Build& b);
  void BuildPropertyPageEntries(Build& b);
  void BuildPublishMenu(Build& b);
  void BuildMainMenuWord(Build& b);
  void BuildSyncPopup(Build& b);
  void BuildMainMenuTail(Build& b);
  void BuildToolbarTail(Build& b);
  Variant Add(Build& b, CommandBarControlRequest request);
  Variant AddDirect(Build& b, const Variant& bar, std::int32_t type, bool temporary);
  void GiveRecentParent(Build& b);
  std::string T(const std::string& text);
  std::string SingularItemLabel(const Variant& folderClass);

  ExplorerToolbarNeighbours n_;
};

}  // namespace qv::session
