/*
 * Turns a text list of folder aliases and captions into shortcuts in one Outlook Bar group, or
 * into buttons on a popup, and finds the shortcut that leads to a given folder. SetupQuorvelBar
 * settles the pane and the group first, then parses the list, resolves each entry to a folder,
 * alias and caption, and adds it. Folders are matched by EntryID, which a popup button's Tag
 * carries too. When the built-in list had to be used, the resolved entries are joined again and
 * handed back to be stored. Setup reports its result as an Outcome, while QuorvelBarShortCut shows
 * an automation failure to the user.
 */
#include "addin/commandbars/outlook_bar.h"

#include <algorithm>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::modCommandBar {

namespace {

constexpr const char* kBarModule = "ClientObject";
constexpr std::int32_t kBarFolderInbox = 6;      // olFolderInbox
constexpr std::int32_t kBarFolderCalendar = 9;   // olFolderCalendar
constexpr std::int32_t kBarFolderContacts = 10;  // olFolderContacts
constexpr std::int32_t kBarFolderTasks = 13;     // olFolderTasks

// Only the text is lower-cased, so `word` must be given in lower case or it is not found.
bool BarHas(const std::string& text, const char* word) {
  return vb::InStr(vb::LCase(text), word) > 0;
}

// The value of "key=value" when the part's key is `key` (any case), else
// the empty text.
std::string BarValueOf(const std::string& part, const char* key) {
  // The text is cut at each "=", so the value ends at a second one: "Shortcut=A=B" gives "A".
  const std::vector<std::string> pieces = vb::Split(part, "=");
  if (pieces.size() < 2 || !EqualsNoCase(pieces[0], key)) return {};
  return pieces[1];
}

// The null test has to come before TypeName, since a Variant can be of object type and still hold
// Nothing.
bool BarIsFolder(const Variant& value) {
  return value.IsObject() && value.AsObject() && value.AsObject()->TypeName() == "MAPIFolder";
}

// A key the collection refuses becomes Nothing, so callers test HoldsObject instead of catching.
// The collection itself is read by the caller, outside this guard.
Variant BarItem(const Variant& collection, const Variant& key) {
  return ValueOr([&] { return CallMember(collection, "Item", {key}); }, Variant::Nothing());
}

std::string BarText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

}  // namespace

// The word "folderalias" decides first, then the position. "Shortcut=Sales;Contacts" gives alias
// "Contacts" and caption "Sales"; "Contacts;Shortcut=Sales" gives the same; "Contacts" alone gives
// the alias and an empty caption, which ResolveEntry fills.
OutlookBarEntry ParseOutlookBarEntry(const std::string& entry) {
  OutlookBarEntry out;
  const std::vector<std::string> parts = vb::Split(entry, ";");
  if (parts.empty()) return out;
  const std::string& first = parts[0];
  if (parts.size() == 1) {
    out.alias = BarHas(first, "folderalias") ? BarValueOf(first, "FolderAlias") : first;
    return out;
  }
  const std::string& second = parts[1];
  if (BarHas(first, "folderalias")) out.alias = BarValueOf(first, "FolderAlias");
  else if (BarHas(second, "folderalias")) out.alias = BarValueOf(second, "FolderAlias");
  else if (BarHas(first, "shortcut")) out.alias = second;
  else out.alias = first;
  if (BarHas(first, "shortcut")) out.caption = BarValueOf(first, "Shortcut");
  else if (BarHas(second, "shortcut")) out.caption = BarValueOf(second, "Shortcut");
  return out;
}

std::vector<OutlookBarEntry> ParseOutlookBarList(const std::string& list) {
  std::vector<OutlookBarEntry> entries;
  for (const std::string& entry : vb::Split(list, ",")) entries.push_back(ParseOutlookBarEntry(entry));
  return entries;
}

// Writes a start and an end record with the same text, so an outcome that has no scope of its own
// still appears in the log as a closed pair.
void OutlookBar::Pair(const std::string& text) {
  modQVL::TraceExecution(tracer_, kBarModule, text, modQVL::kInitialize);
  modQVL::TraceExecution(tracer_, kBarModule, text, modQVL::kTerminate);
}

// Failures are not caught here: both callers run it inside their own guard. The collections count
// from 1.
Variant OutlookBar::ShortcutIn(const Variant& group, const std::string& entryId) {
  const Variant shortcuts = GetMember(group, "Shortcuts");
  const long count = GetMember(shortcuts, "Count").ToLong();
  for (long i = 1; i <= count; ++i) {
    const Variant shortcut = CallMember(shortcuts, "Item", {Variant::Long(i)});
    const Variant target = GetMember(shortcut, "Target");
    // A file or web shortcut has no EntryID to compare.
    if (!BarIsFolder(target)) continue;
    if (GetMember(target, "EntryID").ToString() == entryId) return shortcut;
  }
  return Variant::Nothing();
}

Variant OutlookBar::QuorvelBarShortCut(const Variant& givenGroup, const Variant& folder) {
  modQVL::TraceScope trace(tracer_, kBarModule, "QuorvelBarShortCut");
  try {
    const Variant explorer = n_.ActiveExplorer();
    // A pane that is not there gives Nothing quietly, but a failure reading Panes itself goes to
    // the catch below and is shown.
    const Variant pane = explorer.HoldsObject() ? BarItem(GetMember(explorer, "Panes"), Variant("OutlookBar"))
                                                : Variant::Nothing();
    if (!pane.HoldsObject()) return Variant::Nothing();
    Variant group = givenGroup.HoldsObject() ? givenGroup : Variant::Nothing();
    if (!group.HoldsObject()) {
      const Variant groups = GetMember(GetMember(pane, "Contents"), "Groups");
      const long count = GetMember(groups, "Count").ToLong();
      // The break below leaves only the inner loop; this loop ends because its condition sees that
      // a group was found.
      for (long g = 1; g <= count && !group.HoldsObject(); ++g) {
        const Variant candidate = CallMember(groups, "Item", {Variant::Long(g)});
        const Variant shortcuts = GetMember(candidate, "Shortcuts");
        const long inGroup = GetMember(shortcuts, "Count").ToLong();
        for (long s = 1; s <= inGroup; ++s) {
          const Variant target = GetMember(CallMember(shortcuts, "Item", {Variant::Long(s)}), "Target");
          // A folder with an alias belongs to the set, so one such shortcut is enough to pick its
          // group.
          if (BarIsFolder(target) && !n_.AliasByFolder(target).empty()) {
            group = candidate;
            break;
          }
        }
      }
    }
    if (!group.HoldsObject()) return Variant::Nothing();
    return ShortcutIn(group, GetMember(folder, "EntryID").ToString());
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(boxes_, "QuorvelBarShortCut", e);
    return Variant::Nothing();
  }
}

// Tells whether any group already holds a shortcut to a folder of the set in the root folder's
// store. Unreadable groups and shortcuts count as having none, so the search goes on past them.
bool OutlookBar::SetShortcutsOnBar(const Variant& groups, const Variant& root) {
  const std::vector<std::string> ids = n_.FolderClassIds();
  const std::string rootStore = BarText(root, "StoreID");
  const long count = ValueOr([&] { return GetMember(groups, "Count").ToLong(); }, 0L);
  for (long g = 1; g <= count; ++g) {
    const Variant shortcuts = ValueOr([&] { return GetMember(BarItem(groups, Variant::Long(g)), "Shortcuts"); },
                                      Variant::Nothing());
    const long inGroup = ValueOr([&] { return GetMember(shortcuts, "Count").ToLong(); }, 0L);
    for (long s = 1; s <= inGroup; ++s) {
      const Variant target = ValueOr([&] { return GetMember(BarItem(shortcuts, Variant::Long(s)), "Target"); },
                                     Variant::Nothing());
      if (!BarIsFolder(target) || BarText(target, "StoreID") != rootStore) continue;
      const std::string id = BarText(target, "EntryID");
      // An unreadable EntryID comes back as empty text and must not match an empty entry among the
      // ids.
      if (!id.empty() && std::find(ids.begin(), ids.end(), id) != ids.end()) return true;
    }
  }
  return false;
}

// Tries in turn the user's default folder for the personal names, the folder of that alias, the
// Inbox, and last a folder of that name beside the Inbox. The folder stays Nothing when all fail,
// and the caller leaves the entry out.
OutlookBar::Resolved OutlookBar::ResolveEntry(const OutlookBarEntry& entry) {
  Resolved r{Variant::Nothing(), entry.alias, entry.caption};
  const std::string lower = vb::LCase(r.alias);
  const Variant ns = ValueOr([&] { return n_.Namespace(); }, Variant::Nothing());
  auto defaultFolder = [&](std::int32_t which) {
    return ValueOr([&] { return CallMember(ns, "GetDefaultFolder", {Variant::Long(which)}); }, Variant::Nothing());
  };
  // The caption of a personal folder: translated, or the folder's own name
  // where the translation is missing.
  auto personalCaption = [&](const char* english) {
    // A caption from the list wins. Otherwise r.folder must already be set: where Translate hands
    // "Personal Tasks" back unchanged and the language is not English, the folder's own name is
    // used.
    if (!r.caption.empty()) return;
    r.caption = n_.Translate(english);
    if (r.caption == english && !EqualsNoCase(n_.CurrentLanguage(), "English")) r.caption = BarText(r.folder, "Name");
  };
  if (lower == "personal calendar") {
    r.folder = defaultFolder(kBarFolderCalendar);
    personalCaption("Personal Calendar");
  } else if (lower == "personal tasks") {
    r.folder = defaultFolder(kBarFolderTasks);
    personalCaption("Personal Tasks");
  } else if (lower == "calendar") {
    // Only the alias changes here, so the lookup below asks for "Appointments", and a rebuilt list
    // carries that alias too.
    r.alias = "Appointments";
  } else if (lower == "personal contacts") {
    r.folder = defaultFolder(kBarFolderContacts);
    // In multi-language mode the folder's own name is taken before any translation;
    // personalCaption then acts only if that name was empty.
    if (r.caption.empty() && n_.MultiLanguage()) r.caption = BarText(r.folder, "Name");
    personalCaption("Personal Contacts");
  }
  // Also reached when a default folder could not be read, in which case the personal name itself
  // is tried as an alias.
  if (!r.folder.HoldsObject()) {
    r.folder = ValueOr([&] { return n_.FolderByAlias(r.alias); }, Variant::Nothing());
    if (!r.folder.HoldsObject()) {
      // The Inbox serves two ends: as the folder itself, and as the way to its parent, whose
      // Folders are searched by name.
      const Variant inbox = defaultFolder(kBarFolderInbox);
      if (lower == "inbox") {
        r.folder = inbox;
        r.caption = BarText(inbox, "Name");
      } else {
        r.folder = ValueOr(
            [&] { return BarItem(GetMember(GetMember(inbox, "Parent"), "Folders"), Variant(r.alias)); },
            Variant::Nothing());
      }
    }
  }
  if (r.folder.HoldsObject() && r.caption.empty()) {
    r.caption = BarText(r.folder, "Name");
    if (!EqualsNoCase(n_.CurrentLanguage(), "English") && n_.OutlookBarPaneFound()) r.caption = n_.Translate(r.caption);
  }
  return r;
}

OutlookBar::Outcome OutlookBar::SetupQuorvelBar(const std::string& groupName, const Variant& popup,
                                                const Variant& owner, bool remove) {
  modQVL::TraceScope trace(tracer_, kBarModule, "SetupQuorvelBar");
  const Variant root = ValueOr([&] { return n_.RootFolder(); }, Variant::Nothing());
  const std::string name = groupName.empty() ? BarText(root, "Name") : groupName;
  if (name.empty()) return Outcome::NoGroupName;
  const bool withPopup = popup.HoldsObject();
  Variant explorer = ValueOr([&] { return n_.ExplorerOf(owner); }, Variant::Nothing());
  if (!explorer.HoldsObject()) explorer = ValueOr([&] { return n_.ActiveExplorer(); }, Variant::Nothing());
  const Variant panes = ValueOr([&] { return GetMember(explorer, "Panes"); }, Variant::Nothing());
  Variant pane = BarItem(panes, Variant("OutlookBar"));
  if (!pane.HoldsObject()) pane = BarItem(panes, Variant(n_.Translate("OutlookBar")));
  if (!pane.HoldsObject()) {
    Pair("Pane: Nothing");
    return Outcome::NoPane;
  }
  const Variant groups = ValueOr([&] { return GetMember(GetMember(pane, "Contents"), "Groups"); }, Variant::Nothing());
  Variant group = BarItem(groups, Variant(name));
  // Without a popup an existing group is never refilled. After a removal the call returns as well,
  // so building the group anew takes a second call.
  if (group.HoldsObject() && !withPopup) {
    bool removed = false;
    if (remove) {
      const long count = ValueOr([&] { return GetMember(groups, "Count").ToLong(); }, 0L);
      // Removing a group shifts the numbers of those after it, so the loop stops at the first
      // success. A refused removal moves on to the next group of that name.
      for (long i = 1; i <= count && !removed; ++i) {
        if (BarText(BarItem(groups, Variant::Long(i)), "Name") != name) continue;
        removed = Try([&] { CallMember(groups, "Remove", {Variant::Long(i)}); });
      }
    }
    Pair("Pane Name: " + name);
    return removed ? Outcome::GroupRemoved : Outcome::GroupKept;
  }
  if (group.HoldsObject()) {
    Pair("QuorvelBarGroup: Nothing");
  } else if (!withPopup) {
    // Checked before Add, so that a user who keeps the shortcuts in another group does not get a
    // second set.
    if (SetShortcutsOnBar(groups, root)) {
      Pair("Popup: Nothing");
      return Outcome::ShortcutsElsewhere;
    }
    group = ValueOr([&] { return CallMember(groups, "Add", {Variant(name)}); }, Variant::Nothing());
    if (!group.HoldsObject()) {
      Pair("QuorvelBarGroup + Popup: Nothing");
      return Outcome::GroupNotAdded;
    }
  }

  std::string list = ValueOr([&] { return n_.ShortcutList(); }, std::string());
  // A list without any "folderalias" counts as empty: the default list takes its place and the
  // result is written back.
  if (!list.empty() && !BarHas(list, "folderalias")) list.clear();
  const bool writeBack = list.empty();
  if (writeBack) list = kDefaultOutlookBarShortcuts;
  std::string rebuilt;
  for (const OutlookBarEntry& entry : ParseOutlookBarList(list)) {
    const Resolved r = ResolveEntry(entry);
    modQVL::DoEvents(tracer_);
    // An entry without a folder is skipped before the list is rebuilt, so it is missing from the
    // written list as well.
    if (!r.folder.HoldsObject()) continue;
    const std::string entryId = BarText(r.folder, "EntryID");
    if (!withPopup) {
      Try([&] {
        // Two entries that lead to the same folder give one shortcut. The popup branch makes no
        // such check and adds a button for each.
        if (!ShortcutIn(group, entryId).HoldsObject()) {
          CallMember(GetMember(group, "Shortcuts"), "Add", {r.folder, Variant(r.caption)});
        }
      });
    } else {
      Try([&] {
        n_.AddPopupButton(owner, popup, r.caption, kGotoTagPrefix + entryId, BarText(r.folder, "DefaultMessageClass"),
                          r.folder);
      });
    }
    modQVL::DoEvents(tracer_);
    // The resolved alias and caption are stored, not the default text: "FolderAlias=Calendar" with
    // the caption "Termine" becomes "FolderAlias=Appointments;Shortcut=Termine,".
    if (writeBack) rebuilt += "FolderAlias=" + r.alias + ";Shortcut=" + r.caption + ",";
  }
  if (writeBack) {
    // Drops the comma after the last entry; the test is needed because pop_back on an empty string
    // is undefined.
    if (!rebuilt.empty()) rebuilt.pop_back();
    Try([&] { n_.WriteShortcutList(rebuilt); });
  }
  // A popup can be filled while the bar has no such group; the bar's current group is then left
  // alone.
  if (group.HoldsObject()) Try([&] { Target(pane).Set("CurrentGroup", group); });
  return withPopup ? Outcome::PopupFilled : Outcome::GroupBuilt;
}

}  // namespace qv::modCommandBar
