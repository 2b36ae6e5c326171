#pragma once
// The item chosen in a search window handed back to the form control that
// opened the window (ReturnValueFromTag): the control's Tag names the field
// of the chosen item to copy into the form's item ("ReturnField" and
// "UpdateField", or "SourceField" and "TargetField"), whether a chosen
// contact is linked to the form's item ("Link=True", blanks and case
// ignored) and the field of the form's item that keeps the chosen item's
// identity ("LinkKey": "<EntryID>;<StoreID>").
//
// A LinkKey that is a primary key field ("<prefix>Primary<S>EntryID", the
// company button of a contact) names the form's item's one primary item of
// that folder: choosing another one makes the new item the primary one
// everywhere - the search-key companion ("<prefix>Primary<S>SearchKey", what
// the Open button and the combo box look up) follows, and the item named
// before is let go from the form's item's links, so that it no longer lists
// the form's item as one of its own.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/item_linking.h"
#include "addin/links/entry_ids.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// What the return asks of the session state.
class SearchReturnSources {
 public:
  virtual ~SearchReturnSources() = default;
  // clsGeneral.ActiveFormControl: the control that opened the search
  // window; Nothing when none is recorded.
  virtual Variant ActiveFormControl() = 0;
};

// What choosing another primary item asks of the links.
class PrimaryItemChange {
 public:
  virtual ~PrimaryItemChange() = default;
  // The text of the item's field; empty when it has none.
  virtual std::string FieldText(const Variant& item, const std::string& field) = 0;
  // The item's search key.
  virtual std::string SearchKey(const Variant& item) = 0;
  // The item no longer links the item of the EntryID, whose search key is
  // `searchKey` (empty when it is not known). Nothing is saved.
  virtual void Unlink(const Variant& item, const std::string& entryId, const std::string& searchKey) = 0;
};

struct SearchReturnNeighbours {
  SearchReturnSources& sources;
  // A chosen contact linked into the form's item (LinkExistsByID, AddLink).
  inspectors::ItemLinking& linking;
  // The chosen item's EntryID, empty when it has none.
  links::EntryIds& entryIds;
  // WriteUserProperty (a text user property).
  inspectors::UserPropertyWriter& properties;
  PrimaryItemChange& primary;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class SearchReturn {
 public:
  explicit SearchReturn(const SearchReturnNeighbours& neighbours) : n_(neighbours) {}

  // ReturnValueFromTag(chosen, formItem): True when the recorded control's
  // Tag named both a source and a target field and the copy ran; then a
  // chosen contact is linked ("Link=True") and the chosen item's identity
  // written ("LinkKey"). False with either item or the control missing, or
  // without the pair of fields: then nothing at all is done. A failure is
  // shown as the standard error report ("ReturnValueFromTag - ...") and
  // gives False; what was done before it stays. Nothing is saved.
  bool ReturnValueFromTag(const Variant& chosen, const Variant& formItem);

 private:
  void ChangePrimaryItem(const Variant& chosen, const Variant& formItem, const std::string& entryIdField,
                         const std::string& before);

  SearchReturnNeighbours n_;
};

}  // namespace qv::controls
