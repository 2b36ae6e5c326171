/*
 * Reacts to a double click on a list box by moving an entry into an item field, and lists the
 * members the wrapper answers by name. Events arrive by name at OnControlEvent, which lets only
 * DblClick through to oListBox_DblClick. That method reaches the form through the parent item
 * wrapper and does its field and control lookups through the neighbours in s_.
 */
#include "addin/controls/list_box_wrapper.h"

#include "addin/runtime/addin_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::controls {

const MemberTable& ListBoxWrapper::Members() const {
  // Built on the first call and then shared by the list box wrappers, so it must hold nothing that
  // belongs to one instance.
  static const MemberTable table = [] {
    MemberTable t;
    AddItemID(t);
    AddInitializeControlEvent(t);
    AddParentItemClass(t);
    AddSetObject(t);
    AddSetParent(t);
    AddJournal(t);
    AddGetClassItem(t);
    return t;
  }();
  return table;
}

void ListBoxWrapper::OnControlEvent(std::string_view event, Args&) {
  if (event == "DblClick") oListBox_DblClick();
}

void ListBoxWrapper::oListBox_DblClick() {
  try {
    PassOn("DblClick");
    const Variant itemWrapper = ParentItemClass();
    const std::string alias = runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).Alias();
    const std::string pickLists = s_.neighbours.SystemFolderAlias("PickLists");
    // An empty pick-list alias must not match a form without an alias, hence the separate test for
    // empty.
    if (alias != "Field Mappings" && (pickLists.empty() || alias != pickLists)) return;
    const std::string prefix = s_.neighbours.Prefix();
    const std::string element = prefix + "Element";
    const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).ClassItem();
    const Variant list =
        s_.neighbours.ControlByTypeAndTag(GetMember(itemWrapper, "Controls"), "clsListBox", "Field=" + prefix + "PickValues");
    std::string taken;
    // Row -1 stands for no current row. It also stays when no list is found, so the element field
    // is then emptied and nothing is removed.
    Variant row = Variant::Long(-1);
    if (list.HoldsObject()) {
      row = GetMember(list, "ListIndex");
      if (row.ToLong() >= 0) taken = GetMember(list, "Text").Text();
    }
    if (!s_.neighbours.EnsureTextField(item, element)) {
      Raise(err::InvalidCall, "clsListBox", "The item has no field \"" + element + "\" to edit the entry in.");
    }
    s_.neighbours.WriteUserProperty(item, element, taken);
    if (row.ToLong() >= 0) CallMember(list, "RemoveItem", {row});
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "oListBox_DblClick", e);
  }
}

}  // namespace qv::controls
