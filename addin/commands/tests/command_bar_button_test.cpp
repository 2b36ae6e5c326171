// The button wrapper as the client's button reaches it: a click goes to the
// first stage of every live wrapper of the button, in connection order among
// the button's other sinks, with CancelDefault by reference; a wrapper
// released, unbound or outliving its session hears nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "platform/office/button.h"

namespace qv::commands {
namespace {

class RecordingHandler final : public ButtonClickHandler {
 public:
  explicit RecordingHandler(std::vector<std::string>& seen) : seen_(seen) {}
  void ButtonClicked(CommandBarButton& wrapper, const Variant& control, bool& cancelDefault) override {
    seen_.push_back(wrapper.ItemID() + (control.HoldsObject() ? "" : " without the control") +
                    (cancelDefault ? " (cancelled)" : ""));
    if (wrapper.ItemID() == cancelling) cancelDefault = true;
  }
  std::string cancelling;

 private:
  std::vector<std::string>& seen_;
};

std::shared_ptr<CommandBarButton> WrapperOf(const Variant& wrapper) {
  return std::static_pointer_cast<CommandBarButton>(wrapper.AsObject());
}

TEST(CommandBarButtonTest, AClickReachesEveryLiveWrapperInOrderAmongTheButtonsOtherSinks) {
  std::vector<std::string> seen;
  RecordingHandler handler(seen);
  NoWrapperServices services;
  auto wrappers = std::make_unique<CommandBarButtons>(handler, services);
  auto button = std::make_shared<office::CommandBarButton>();
  const Variant control{ObjectPtr(button)};
  auto script = [&](const std::string& name) {
    return button->Events().On("Click", [&seen, name](Args& a) {
      seen.push_back(name + (a.size() > 1 && a[1].ToBool() ? " (cancelled)" : ""));
    });
  };
  Connection before = script("script before");
  Variant first = wrappers->NewButtonWrapper(control, Variant::Nothing(), "first", false);
  Connection between = script("script between");
  Variant second = wrappers->NewButtonWrapper(control, Variant::Nothing(), "second", false);
  Variant released = wrappers->NewButtonWrapper(control, Variant::Nothing(), "released", false);
  Variant unbound = wrappers->NewButtonWrapper(control, Variant::Nothing(), "unbound", false);
  Connection after = script("script after");
  released = Variant();
  WrapperOf(unbound)->SetObject(Variant::Nothing());
  EXPECT_EQ(button->Events().SinkCount(), 5u);

  handler.cancelling = "first";
  button->Execute();
  EXPECT_EQ(seen, (std::vector<std::string>{"script before", "first", "script between (cancelled)",
                                            "second (cancelled)", "script after (cancelled)"}));

  // A wrapper made before any owner holds it is connected and never called.
  CommandBarButton loose(handler, services, std::make_shared<int>(0));
  loose.SetItemID("loose");
  loose.SetObject(control);
  EXPECT_EQ(button->Events().SinkCount(), 6u);

  // After the session the wrappers stay connected and do nothing.
  seen.clear();
  handler.cancelling.clear();
  wrappers.reset();
  button->Execute();
  EXPECT_EQ(seen, (std::vector<std::string>{"script before", "script between", "script after"}));
}

}  // namespace
}  // namespace qv::commands
