#pragma once
// The item chosen in a search window handed back to the form control that
// opened the window (ReturnValueFromTag): the control's Tag names the field
// of the chosen item to copy into the form's item ("ReturnField" and
// "UpdateField", or "SourceField" and "TargetField"), whether a chosen
// contact is linked to the form's item ("Link=True", blanks and case
// ignored) and the field of the form's item that keeps the chosen item's
// identity ("LinkKey": "<EntryID>;<StoreID>").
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

struct SearchReturnNeighbours {
  SearchReturnSources& sources;
  // A chosen contact linked into the form's item (LinkExistsByID, AddLink).
  inspectors::ItemLinking& linking;
  // The chosen item's EntryID, empty when it has none.
  links::EntryIds& entryIds;
  // WriteUserProperty (a text user property).
  inspectors::UserPropertyWriter& properties;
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
  SearchReturnNeighbours n_;
};

}  // namespace qv::controls
