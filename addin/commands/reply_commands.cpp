/*
 * CurrentViewControl finds the view on the current tab page, and ReplyFromTabPage answers the item
 * selected in it: it calls the matching Outlook method, copies the links over and displays the
 * response. A window without tab pages is left alone, while a view with no selected item ends the
 * chain.
 */
#include "addin/commands/reply_commands.h"

#include "addin/commands/button_click.h"
#include "addin/commands/command_bar_button.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

Variant CurrentViewControl(TabPageCommandSession& session, const Variant& owner, bool& hasPages) {
  hasPages = false;
  const Variant tab = ValueOr([&] { return session.TabPages(owner); }, Variant::Nothing());
  auto* pages = runtime::AsAddinObject<runtime::WrapperFace>(tab);
  if (!pages) return Variant::Nothing();
  hasPages = true;
  const std::string name = ValueOr([&] { return pages->ViewControl(); }, std::string());
  if (name.empty()) return Variant::Nothing();
  const Variant control = ValueOr([&] { return session.ControlByName(owner, name); }, Variant::Nothing());
  // An empty result is turned into Nothing, so callers need only test HoldsObject.
  return control.HoldsObject() ? control : Variant::Nothing();
}

void ReplyFromTabPage::Run(DispatchClick& dispatch) {
  ButtonClick& click = dispatch.click;
  const Variant owner = click.Owner();
  bool hasPages = false;
  const Variant view = CurrentViewControl(session_, owner, hasPages);
  if (!hasPages) return;
  if (view.HoldsObject()) {
    bool viewControlOpen = false;
    const Variant selected = ValueOr(
        [&] { return click.Wrapper().Services().GetAssociatedItemFromViewControl(click.Wrapper(), owner, viewControlOpen); },
        Variant::Nothing());
    if (!selected.HoldsObject()) {
      dispatch.leave = true;
      return;
    }
    const std::string tag = vb::LCase(click.Tag());
    // With any other tag verb stays null and no response is created.
    const char* verb = tag == "reply" ? "Reply" : tag == "reply all" ? "ReplyAll" : tag == "forward" ? "Forward" : nullptr;
    Variant response = Variant::Nothing();
    if (verb) Try([&] { response = CallMember(selected, verb); });
    if (response.HoldsObject()) {
      const std::int32_t count =
          ValueOr([&] { return GetMember(GetMember(selected, "Links"), "Count").ToLong(); }, 0);
      for (std::int32_t i = 1; i <= count; ++i) {
        // Each link has its own Try, so one that cannot be read or added does not cost the
        // response the rest.
        Try([&] {
          const Variant linked = GetMember(CallMember(GetMember(selected, "Links"), "Item", {Variant::Long(i)}), "Item");
          CallMember(GetMember(response, "Links"), "Add", {linked});
        });
      }
      // This has to be set before Display, which opens the window whose routing looks at it.
      if (runtime::GeneralState* general = objects_.General.get()) general->CommandBarCtrl = click.control;
      Try([&] { CallMember(response, "Display"); });
      Try([&] { session_.DoEvents(); });
      Try([&] { session_.ClearItemChanged(response); });
    }
  }
  Try([&] { session_.DoEvents(); });
}

}  // namespace qv::commands
