#pragma once
// The Outlook Bar group of the folder set (ClientObject's SetupQuorvelBar
// and QuorvelBarShortCut): one group named after the root folder with a
// shortcut to each folder the parameter "Outlook Bar Default ShortCuts"
// lists, or, given a popup of an explorer's bar, one button per folder on
// it. Called after each parameter load, by the explorer's toolbar for its
// Shortcuts popup, by the language chooser (removed and built again) and
// through ClientObject.
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

inline constexpr const char* kOutlookBarShortcutsParameter = "Outlook Bar Default ShortCuts";
// The list used while the parameter is empty or names no folder alias.
inline constexpr const char* kDefaultOutlookBarShortcuts =
    "FolderAlias=Inbox,FolderAlias=Companies,FolderAlias=Contacts,FolderAlias=Personal Contacts;Shortcut=Personal "
    "Contacts,FolderAlias=Groups,FolderAlias=Opportunities,FolderAlias=Users,FolderAlias=Reports,FolderAlias="
    "Calendar,FolderAlias=Personal Calendar,FolderAlias=Journals,FolderAlias=Activities,FolderAlias=Tasks,"
    "FolderAlias=Personal Tasks,FolderAlias=E-Mail,FolderAlias=Documents,FolderAlias=System Products";
// The Tag of a popup's button: followed by the folder's EntryID.
inline constexpr const char* kGotoTagPrefix = "QV GOTO=";

// One entry of the list: "FolderAlias=<alias>" and "Shortcut=<caption>"
// joined by ";" in either order (the words in any case); a part without the
// word "folderalias" is the alias itself. Only the first two parts count.
struct OutlookBarEntry {
  std::string alias;
  std::string caption;  // empty: the folder's
  bool operator==(const OutlookBarEntry&) const = default;
};
OutlookBarEntry ParseOutlookBarEntry(const std::string& entry);
// The list's entries, split at ",".
std::vector<OutlookBarEntry> ParseOutlookBarList(const std::string& list);

// What the group asks of the session.
class OutlookBarNeighbours {
 public:
  virtual ~OutlookBarNeighbours() = default;
  // clsGeneral.QuorvelFolder; Nothing without one.
  virtual Variant RootFolder() = 0;
  // The client's active explorer; Nothing without one.
  virtual Variant ActiveExplorer() = 0;
  // The window of an explorer wrapper (clsExplorer.GetExplorerObject);
  // Nothing when `owner` is no explorer wrapper.
  virtual Variant ExplorerOf(const Variant& owner) = 0;
  // The client's NameSpace.
  virtual Variant Namespace() = 0;
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // The FolderID of each folder class of the folder set (colFolders).
  virtual std::vector<std::string> FolderClassIds() = 0;
  // The parameter as the group reads it (in the multi-language mode created
  // with the default list and untranslated, else translated and not
  // created); and the rebuilt list written as the parameter's value when it
  // does not exist.
  virtual std::string ShortcutList() = 0;
  virtual void WriteShortcutList(const std::string& list) = 0;
  virtual bool MultiLanguage() = 0;
  virtual std::string CurrentLanguage() = 0;
  virtual std::string Translate(const std::string& text) = 0;
  // Whether the start-up found the pane "OutlookBar".
  virtual bool OutlookBarPaneFound() = 0;
  // A button appended to the popup (AddCommandBarControl, type button, the
  // owner's Controls), with the face of the message class (SetFace);
  // Nothing when none was made.
  virtual Variant AddPopupButton(const Variant& owner, const Variant& popup, const std::string& caption,
                                 const std::string& tag, const std::string& messageClass, const Variant& folder) = 0;
};

class OutlookBar {
 public:
  enum class Outcome {
    NoGroupName,        // no name given and no root folder
    NoPane,             // "Pane: Nothing"
    GroupKept,          // "Pane Name: <group>": the group exists
    GroupRemoved,       // the same, after the removal asked for
    ShortcutsElsewhere, // "Popup: Nothing": the set's shortcuts are in another group
    GroupNotAdded,      // "QuorvelBarGroup + Popup: Nothing"
    GroupBuilt,
    PopupFilled,
  };

  OutlookBar(OutlookBarNeighbours& neighbours, runtime::MessageBoxes& boxes, modQVL::ExecutionLog& tracer)
      : n_(neighbours), boxes_(boxes), tracer_(tracer) {}

  // SetupQuorvelBar(group name, popup, popup's owner, remove). Every step is
  // passed over when it fails; nothing is shown.
  Outcome SetupQuorvelBar(const std::string& groupName, const Variant& popup, const Variant& owner, bool remove);
  // QuorvelBarShortCut(group, folder): the group's first shortcut to the
  // folder (by EntryID); without a group, the first group holding a
  // shortcut to a folder of the set is searched. Shortcuts whose Target is
  // no folder (a file, a web page) are passed over. Nothing without the
  // active explorer's Outlook Bar; a failure is shown in the standard form.
  Variant QuorvelBarShortCut(const Variant& group, const Variant& folder);

 private:
  struct Resolved {
    Variant folder = Variant::Nothing();
    std::string alias;
    std::string caption;
  };
  Resolved ResolveEntry(const OutlookBarEntry& entry);
  bool SetShortcutsOnBar(const Variant& groups, const Variant& root);
  Variant ShortcutIn(const Variant& group, const std::string& entryId);
  void Pair(const std::string& text);

  OutlookBarNeighbours& n_;
  runtime::MessageBoxes& boxes_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::modCommandBar
