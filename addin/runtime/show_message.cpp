#include "addin/runtime/show_message.h"

#include "addin/runtime/extended_msg_box.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::modLanguage {

// The active item window when it shows a mail message edited in Word under a
// mail client later than version 9; Nothing otherwise, also when any of the
// tests cannot be made.
Variant ProductMessageBox::ActiveWordMailWindow() {
  const Variant application = objects_.Application;
  Variant inspector;
  const Tri isWordMail = Test([&] {
    if (vb::Like(GetMember(application, "Version").ToString(), "9*")) return false;
    inspector = CallMember(application, "ActiveInspector");
    if (!inspector.IsObject() || inspector.IsNothing()) return false;
    Variant item = GetMember(inspector, "CurrentItem");
    if (!vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Note*")) return false;
    return CallMember(inspector, "IsWordMail").ToBool();
  });
  return isWordMail == Tri::True ? inspector : Variant::Nothing();
}

std::int32_t ProductMessageBox::ShowMessage(const std::string& prompt, std::int32_t buttons, std::string& title,
                                            const Variant&, const Variant&,
                                            const std::optional<std::vector<std::string>>& buttonCaptions) {
  std::string text = prompt;
  Try([&] { text = translator_.Translate(prompt); });
  if (title.empty()) title = runtime::kProductTitle;

  bool statusLoaded = false;
  Try([&] { statusLoaded = status_.Loaded(); });
  if (statusLoaded) Try([&] { status_.Hide(); });

  Variant wordMail = Variant::Nothing();
  bool activated = false;
  Try([&] { wordMail = ActiveWordMailWindow(); });
  if (!wordMail.IsNothing()) {
    // A failed activation is passed over like every other step: the box is
    // still brought to the front.
    Try([&] { CallMember(wordMail, "Activate"); });
    activated = true;
    buttons |= win::mb::SystemModal | win::mb::SetForeground;
  }

  std::int32_t result =
      mExtendedMsgBox::ShowExtendedMessageBox(captions_, state_, text, buttons, title, buttonCaptions);

  if (statusLoaded) Try([&] { status_.ShowModeless(); });
  if (activated) Try([&] { CallMember(wordMail, "Activate"); });
  return result;
}

std::int32_t ProductMessageBox::ShowMessage(const std::string& prompt, std::int32_t buttons, std::string& title,
                                            const std::vector<std::string>& buttonCaptions) {
  return ShowMessage(prompt, buttons, title, Variant::Missing(), Variant::Missing(), buttonCaptions);
}

void SetStatusText(runtime::StatusWindow& status, runtime::Translator& translator, const std::string& text) {
  Try([&] { status.SetStatusLine(translator.Translate(text)); });
}

}  // namespace qv::modLanguage
