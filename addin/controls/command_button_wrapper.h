#pragma once
// clsCommandButton: the wrapper of a command button on a custom form page.
// A click runs the command of the button's Tag (button_tag_actions.h); when
// the Tag names none, or its command failed, the button opens - or, with
// "Action=Delete", deletes - the item it stands for (its linked item).
#include <memory>
#include <string>
#include <string_view>

#include "addin/controls/control_wrapper.h"
#include "addin/controls/form_wrapper_neighbours.h"

namespace qv::controls {

class CommandButtonWrapper : public ControlWrapper {
 public:
  explicit CommandButtonWrapper(const FormWrapperServices& services) : ControlWrapper(services.bridge), s_(services) {}
  static std::shared_ptr<CommandButtonWrapper> Create(const FormWrapperServices& services) {
    return std::make_shared<CommandButtonWrapper>(services);
  }

  std::string TypeName() const override { return "clsCommandButton"; }
  const MemberTable& Members() const override;

  // Click: passed on; then the Tag's command; else the linked item is shown
  // (Action empty or "open") or deleted ("delete"), any other Action does
  // nothing. A failure is shown ("oCommandButton_Click - ...").
  void oCommandButton_Click();

 protected:
  void OnControlEvent(std::string_view event, Args& args) override;

 private:
  FormWrapperServices s_;
};

}  // namespace qv::controls
