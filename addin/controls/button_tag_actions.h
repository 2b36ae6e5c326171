#pragma once
// The small commands a form's command button or text box carries in its Tag:
// open a search window to pick items to link, open the record another
// control of the form names, add or remove rows of a pick-list editing
// form's list, and open a linked contact from a text box.
//
// A command button's Tag is read by key prefix (tag_prefix_keys.h), keys in
// this order: ACTION, MERGEDATA (accepted, no effect), VBFORM=, SEARCH=,
// FOLDER=, ITEM=, FILTER=, FIELD= (accepted, no effect); the later of two
// parts of one key wins, and a value loses its leading blanks. A text box's
// Tag is read by whole key ("Action=HYPERLINK").
//
// Both answer what happened: True when the Tag named a command that was
// carried out (also when it found nothing to act on: no such control, an
// empty value, no list), False when it named none or the command failed, so
// that the control's own handling can run instead.
#include <string>
#include <string_view>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// A command button's Tag, read.
struct ButtonTag {
  std::string action;     // "OPEN", "ADD", "REMOVE" in any case
  std::string mergeData;  // accepted, no effect
  std::string vbForm;     // the search window to open
  std::string search;     // a folder alias to search in "frmSearch"
  std::string folder;     // the alias for VBFORM= and OPEN
  std::string item;       // OPEN: "[control]" or "[control.property]"
  std::string filter;     // OPEN: the folder's field to match; "FileAs" when empty
  std::string field;      // accepted, no effect
};

ButtonTag ReadButtonTag(std::string_view tag);

// Whether the search windows know that name (any letter case): "frmSearch",
// "frmsearchsql", "frmwordsearch", "frmwordsearchsql".
bool IsKnownSearchWindow(std::string_view name);

// What the button commands ask of the subsystems around the form controls;
// the add-in's session answers them, a test hands in a fake. Every member
// may raise.
class ButtonTagNeighbours {
 public:
  virtual ~ButtonTagNeighbours() = default;
  // The alias of the folder that holds the item (GetAliasByFolder of its
  // Parent); empty when the folder is none of the set's.
  virtual std::string FolderAliasOfItem(const Variant& item) = 0;
  // The actual alias of the pick-list folder (the system folder aliases'
  // "PickLists"); raises when the map gives none.
  virtual std::string PickListFolderAlias() = 0;
  // clsGeneral.LoadVBForm(item, itemWrapper, window, alias, button).
  virtual void OpenSearchWindow(const Variant& item, const Variant& itemWrapper, const std::string& window,
                                const std::string& folderAlias, const Variant& button) = 0;
  // clsGeneral.DisplayItem: opens the first item of the alias's folder whose
  // field equals the value. False when it failed (it reports the failure
  // itself); True also when no item matched.
  virtual bool DisplayItem(const std::string& folderAlias, const std::string& field, const std::string& value) = 0;
  // GetControlFromItem: the form control of that name, Nothing for none.
  virtual Variant ControlFromItem(const Variant& item, const std::string& name) = 0;
  // GetControlByTypeAndTag on a wrapper holder's Controls.
  virtual Variant ControlByTypeAndTag(const Variant& controls, const std::string& type, const std::string& tag) = 0;
  // FormFieldValue with the named-MAPI-property fallback on.
  virtual Variant FieldValue(const Variant& item, const std::string& name) = 0;
  // Writes the item's user property (a text), adding it when missing.
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) = 0;
};

struct ButtonTagServices {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::FieldPrefix& prefix;
  ButtonTagNeighbours& neighbours;
};

class ButtonTagActions {
 public:
  explicit ButtonTagActions(const ButtonTagServices& services) : s_(services) {}

  // modQuorvel.CustomButtonActionByTag(oItem, oItemClass, oControl): runs the
  // command of the clicked button's Tag for the item shown (`item`) and its
  // wrapper (`itemWrapper`, whose Controls hold the list of a pick-list
  // editing form). The first that applies runs:
  //  - VBFORM=: that search window on the FOLDER= alias (False for a window
  //    the search windows do not know);
  //  - SEARCH=: "frmSearch" on that alias;
  //  - ACTION=OPEN with ITEM=[control(.property)] and FOLDER=: the record of
  //    that folder whose FILTER= field equals the control's property
  //    ("value" unless named);
  //  - ACTION=ADD or REMOVE on a pick-list editing form (the pick-list
  //    folder, "Field Mappings", "System PickLists"): the element field
  //    (<prefix>Element) becomes a new last row of the list tagged
  //    "Field=<prefix>PickValues", or the current row is removed; the
  //    element field is then emptied (kept when there was no list to take
  //    it). A failure is shown in the standard form
  //    ("CustomButtonActionByTag - ...") and answered False.
  bool CustomButtonActionByTag(const Variant& item, const Variant& itemWrapper, const Variant& button);

 private:
  bool OpenRecord(const Variant& item, const ButtonTag& tag);
  void ChangePickList(const Variant& item, const Variant& itemWrapper, const std::string& action);
  bool IsPickListForm(const std::string& alias);
  std::string Prefix();

  ButtonTagServices s_;
};

// ClientObject.GetCustomActionByTag(oControlClass [, sEventName, sDelimiter]):
// for a control wrapper whose control's Tag has "Action=HYPERLINK" (whole key,
// any case), opens the first contact linked to the wrapper's item
// (ParentItemClass.GetClassItem.Links) whose FullName is the control's Text,
// and answers True whether or not one matched. Any other action, no control,
// an empty Tag or a Tag that `delimiter` does not split into elements
// answers False. The event name does not change what is done. A failure
// while opening is shown in the standard form ("GetCustomActionByTag - ...")
// and answered False, so the text box's own hyperlink handling can run.
bool GetCustomActionByTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& controlWrapper,
                          const std::string& eventName, const std::string& delimiter = ";");

}  // namespace qv::controls
