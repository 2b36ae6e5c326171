#pragma once
// The view controls of a custom form: an Outlook View Control pointed at a
// folder of the set and restricted to the items linked to the open item
// (LoadViewControl), and every view control of an item window reloaded
// after the item has changed (RefreshViewControls).
//
// A view control's Tag holds "Alias" (else "Folder": the folder to show),
// "Restriction" (a filter, or "[LINKS]" for the item's Outlook links) and
// "Restrict" (a Boolean text; False only points the control at the folder).
// The Restriction is taken whole: a filter such as [Subject] = "a=b" keeps
// its second "=".
#include <cstdint>
#include <optional>
#include <string>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// What the view controls ask of the folder model, the links and the item
// wrappers.
class ViewControlSources {
 public:
  virtual ~ViewControlSources() = default;
  // ClientObject.GetFolderPathByAlias: the FolderPath of the alias's folder
  // class, worked out (and kept) the first time it is asked; empty without
  // a class.
  virtual std::string FolderPathByAlias(const std::string& alias) = 0;
  // GetQuorvelLinks(item, alias): the item's link list; with an alias only
  // the linked items of that alias's folder, without the item's own key.
  virtual std::string QuorvelLinks(const Variant& item, const std::string& alias) = 0;
  // GetControlsClassByType(item, "clsMultiPage", 1): the first tab-control
  // wrapper among the Controls of the item's wrapper; Nothing when none.
  virtual Variant MultiPageOf(const Variant& item) = 0;
};

struct ViewControlNeighbours {
  ViewControlSources& sources;
  // The alias's folder class: whether there is one, and how many aliases
  // it joins.
  inspectors::FolderClassesByAlias& folderClasses;
  // GetSearchKey.
  runtime::ItemIdentity& identity;
  runtime::FieldPrefix& prefix;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// What a view control's Tag says, read whole before anything is changed.
struct ViewControlTag {
  // "Alias", else "Folder".
  std::string alias;
  // "Restriction", the whole text after its first "=".
  std::string restriction;
  // "Restrict": False only points the control at its folder.
  bool restrict = true;
};

// Reads a view control's Tag: ";"-separated "key=value" pairs, keys without
// regard to case, the first match wins. Raises 13 for a Restrict value that
// is no Boolean text.
ViewControlTag ReadViewControlTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag);

// The value of `key` in a Tag taken whole: everything after the first "="
// of the first element whose key matches (any case), the key itself for an
// element without "=", empty when none matches.
std::string WholeTagValue(const std::string& tag, const std::string& key);

// The view control's name that a tab control's pages share.
inline constexpr const char* kPagesViewControlName = "ovcQVItems";
// The tab control next to it.
inline constexpr const char* kPagesTabControlName = "mpgQVItems";
// The view made the folders' default view.
inline constexpr const char* kViewControlViewName = "Quorvel";

class ViewControls {
 public:
  explicit ViewControls(const ViewControlNeighbours& neighbours) : n_(neighbours) {}

  // LoadViewControl(item, control, alias): sets the control's Folder,
  // Restriction, View and visibility from its Tag, the kind of the item and
  // the item's links. `alias` names the folder of the linked items of an
  // item that is no contact; when empty it may be filled from the tab
  // control's current page. A failure is shown as the standard error report
  // ("LoadViewControl - ...") and what was set stays.
  void LoadViewControl(const Variant& item, const Variant& control, std::string& alias);

  // RefreshViewControls(item, controls): each raw view control of an item
  // wrapper's Controls (no "cls" wrapper, its Object an "...OV..." kind) is
  // loaded again while its redrawing waits, then redrawn once. A failure is
  // shown ("RefreshViewControls - ...") and ends the refresh.
  void RefreshViewControls(const Variant& item, const Variant& controls);

 private:
  bool TabPageGuardStops(const Variant& control);
  std::string ItemFilter(const Variant& item, const Variant& control, std::string& alias);
  std::string Prefix();

  ViewControlNeighbours n_;
};

}  // namespace qv::controls
