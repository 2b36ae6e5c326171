#pragma once
// What the tab-page wrapper of an item window (clsMultiPage) asks of the
// subsystems around it: parameters, the folder model, the
// open item wrappers, the store session's folder helpers and value cache,
// the links' item identity, the view controls and the message pump. The
// session answers them; a test hands in a fake. Every member may raise.
#include <optional>
#include <string>
#include <vector>

#include "addin/commandbars/page_buttons.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/links/entry_ids.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

// A folder class as the tab pages read it, from the clsFolder the folder
// classes by alias give (MultiPageWrapper::FolderClass).
struct TabPageFolderClass {
  std::string alias;                      // FolderAlias
  Variant folder = Variant::Nothing();    // its client folder; Nothing when none
  std::vector<std::string> associations;  // the aliases an association folder joins
};

class TabPageNeighbours {
 public:
  virtual ~TabPageNeighbours() = default;
  // A Boolean system parameter: "Translate Outlook Forms", "View
  // Associations on MultiPage Control", "Resize Multipage Control".
  virtual bool Flag(const std::string& parameter) = 0;
  // The user-property prefix ("qv" by default).
  virtual std::string Prefix() = 0;
  // GetFolderByAlias: the client folder of the alias's class, Nothing when none.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // Stores the FolderPath of the alias's class (colFolders(alias).FolderPath).
  virtual void SetFolderPath(const std::string& alias, const std::string& path) = 0;
  // The Alias of the item wrapper the item is open in; none when the item
  // is open in no wrapper.
  virtual std::optional<std::string> OpenItemAlias(const Variant& item) = 0;
  // GetControlByType on a wrapper holder's Controls: the first control of
  // that kind; Nothing when none.
  virtual Variant ControlByType(const Variant& controls, const std::string& type) = 0;
  // The Outlook default folder of an English name ("calendar", "contacts");
  // Nothing for any other name.
  virtual Variant DefaultFolder(const std::string& name) = 0;
  virtual std::string FolderPath(const Variant& folder) = 0;
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  virtual void SortFolderBy(const Variant& folder, const std::string& field) = 0;
  // The session value cache.
  virtual Variant CachedValue(const std::string& key, const Variant& fallback) = 0;
  virtual void SetCachedValue(const std::string& key, const Variant& value) = 0;
  virtual std::string SearchKey(const Variant& item) = 0;
  // LoadViewControl(item, control, alias).
  virtual void LoadViewControl(const Variant& item, const Variant& control, const std::string& alias) = 0;
  // FillViewsCombo(combo, folder, view, viewControl): the folder's saved
  // views listed, the page's selected and applied to the view control.
  virtual void FillViewsCombo(const Variant& combo, const Variant& folder, const std::string& view,
                              const Variant& viewControl) = 0;
  // The add-in's guarded message pump.
  virtual void Pump() = 0;
};

// Everything a tab-page wrapper is made with.
struct TabPageServices {
  TabPageNeighbours& neighbours;
  // The captions and tips of the pages, and the View button's caption.
  runtime::Translator& translator;
  // Whether the item was ever saved (it has an EntryID).
  links::EntryIds& entryIds;
  // GetFolderClassByAlias(alias1, alias2, Nothing, True): the class of a
  // page's alias, or of the pair a page is toggled to.
  inspectors::FolderClassesByAlias& folderClasses;
  // The client (FormInDesignMode reaches the item windows through it).
  const runtime::SessionObjects& objects;
  // ActivityState is the one-shot marker "Toggle" the View button sets.
  runtime::SessionState& state;
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  // The folder model and rights the item bar's per-page buttons read; a
  // page's binding asks the same rights (MessageCanCreate: the user may see
  // and add items in the folder).
  PageButtonSources& pageButtons;
};

}  // namespace qv::modCommandBar
