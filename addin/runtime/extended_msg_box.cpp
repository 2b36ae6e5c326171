#include "addin/runtime/extended_msg_box.h"

#include <utility>

#include "platform/automation/try.h"
#include "platform/windows/message_box.h"

namespace qv::mExtendedMsgBox {

std::vector<std::string> TakeButtonCaptions(std::vector<std::string>& list, std::size_t buttonCount) {
  std::vector<std::string> applied;
  applied.reserve(buttonCount);
  for (std::size_t button = 0; button < buttonCount; ++button) {
    std::string caption;
    for (auto& entry : list) {
      if (entry == kUsedCaption) continue;
      caption = std::exchange(entry, kUsedCaption);
      break;
    }
    applied.push_back(std::move(caption));
  }
  return applied;
}

std::int32_t ShowExtendedMessageBox(CaptionList& captions, runtime::SessionState& state, const std::string& prompt,
                                    std::int32_t buttons, const std::string& title,
                                    const std::optional<std::vector<std::string>>& buttonCaptions) {
  std::int32_t result = 0;
  Variant* activity = nullptr;
  Variant previous;
  // A box that cannot be shown answers 0.
  Try([&] {
    auto& list = captions.entries;
    if (buttonCaptions) list = *buttonCaptions;

    win::MessageBoxRequest request;
    request.text = prompt;
    request.title = title;
    request.style = buttons;
    // The captions go to the buttons of a box that is really shown; a style
    // that shows nothing leaves the list as it was.
    const std::size_t buttonCount = win::ButtonsOf(request).size();
    if (buttonCount > 0 && !list.empty()) request.buttonCaptions = TakeButtonCaptions(list, buttonCount);

    activity = &state.ActivityState;
    previous = *activity;
    *activity = Variant(runtime::kActivityMessageBox);
    result = win::ShowMessageBox(request);
  });
  if (activity) *activity = std::move(previous);
  return result;
}

}  // namespace qv::mExtendedMsgBox
