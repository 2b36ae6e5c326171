#pragma once
// clsListBox: the wrapper of a list box on a custom form page. On the
// pick-list and field-mapping forms a double click on any list box takes the
// current row of the pick values list (the list box tagged
// "Field=<prefix>PickValues") out of the list into the item's element field
// (<prefix>Element) for editing.
#include <memory>
#include <string>
#include <string_view>

#include "addin/controls/control_wrapper.h"
#include "addin/controls/form_wrapper_neighbours.h"

namespace qv::controls {

class ListBoxWrapper : public ControlWrapper {
 public:
  explicit ListBoxWrapper(const FormWrapperServices& services) : ControlWrapper(services.bridge), s_(services) {}
  static std::shared_ptr<ListBoxWrapper> Create(const FormWrapperServices& services) {
    return std::make_shared<ListBoxWrapper>(services);
  }

  std::string TypeName() const override { return "clsListBox"; }
  const MemberTable& Members() const override;

  // DblClick: passed on; on a form of the folder "Field Mappings" or of the
  // pick-list folder (aliases with letter case) the pick values list's
  // current row goes into the element field, or the field is emptied when
  // no row is current. The row leaves the list only once the element field
  // holds it (the field is added when the item lacks it), so a failure
  // never loses an entry. A failure is shown ("oListBox_DblClick - ...").
  void oListBox_DblClick();

 protected:
  // Change, Click and KeyPress are neither handled nor passed on.
  void OnControlEvent(std::string_view event, Args& args) override;

 private:
  FormWrapperServices s_;
};

}  // namespace qv::controls
