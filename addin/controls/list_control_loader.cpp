/*
 * Fills a list control from the source its Tag names. LoadListControl first settles the control,
 * then the item, then reads the Tag, and ends by calling one loader of pickLists_ or folders_. A
 * control without a Tag text is left as it is.
 */
#include "addin/controls/list_control_loader.h"

#include "addin/controls/list_control_tag.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::controls {

void ListLoaders::LoadListControl(const Variant& itemWrapper, const Variant& controlWrapper, Variant& control) {
  modQVL::TraceScope trace(s_.tracer, "modQuorvel", "LoadListControl");
  if (!control.HoldsObject()) {
    if (!controlWrapper.HoldsObject()) return;
    try {
      control = runtime::RequireAddinObject<runtime::WrapperFace>(controlWrapper).ClassItem();
    } catch (const AutomationError& e) {
      runtime::ShowStandardError(s_.boxes, "LoadListControl", e);
      return;
    }
    if (!control.HoldsObject()) return;
  }
  Variant item;
  // When this raises, item stays Empty. A FIELD tag then takes LoadFromItem's branch without an
  // item, which looks for a pick list named like the field.
  Try([&] { item = runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).ClassItem(); });
  std::string text;
  Try([&] { text = GetMember(control, "Tag").ToString(); });
  if (text.empty()) return;
  const ListControlTag tag = ReadListControlTag(text);
  // Set before the rows are loaded, so the wrapper has the flag even when the Tag names no source.
  if (tag.journal) Try([&] { LetMember(controlWrapper, "Journal", Variant(true)); });

  switch (ListSourceOf(tag)) {
    case ListSourceKind::ItemField:
      pickLists_.LoadFromItem(control, tag.field, tag.sorted, item, tag.restriction, itemWrapper);
      break;
    case ListSourceKind::PickList:
      // Without an item the entries come from the pick-list folder. Without a wrapper the form
      // alias stays empty, so "text=value" entries are split into two columns.
      pickLists_.LoadFromItem(control, tag.pickList, tag.sorted, Variant::Nothing(), tag.restriction,
                              Variant::Nothing());
      break;
    case ListSourceKind::Database: {
      // LoadFromDb writes the first column's name into this argument when it is empty, so it gets
      // a copy of the constant tag's text.
      std::string bound = tag.boundColumn;
      pickLists_.LoadFromDb(control, tag.connectionSource, tag.recordSource, bound);
      break;
    }
    case ListSourceKind::Folder: {
      std::string restrict = tag.restriction;
      std::string dataColumn;
      folders_.Load(itemWrapper, control, tag.folder, tag.boundColumn.empty() ? std::string("Subject") : tag.boundColumn,
                    tag.sorted, restrict, dataColumn);
      break;
    }
    case ListSourceKind::None: break;
  }
}

}  // namespace qv::controls
