#pragma once
// The program-wide message box and the status line of the status window.
// Nearly every box of the add-in goes through the product's box: it
// translates the prompt, supplies the product title, keeps the status window
// out of the way while the box is up, brings a Word-edited mail window along,
// and can give the buttons captions of the caller's choice.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/extended_msg_box.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::modLanguage {

class ProductMessageBox : public runtime::MessageBoxes {
 public:
  // The translation of the prompts, the status window to keep out of the
  // way, the session's objects (the mail client's Application) and values
  // (the activity while the box is up), and the caption list of the
  // extended box.
  ProductMessageBox(runtime::Translator& translator, runtime::StatusWindow& status, runtime::SessionObjects& objects,
                    runtime::SessionState& state, mExtendedMsgBox::CaptionList& captions)
      : translator_(translator), status_(status), objects_(objects), state_(state), captions_(captions) {}

  // Shows a box and returns its result code (0 when no box could be shown).
  //  - The prompt is translated (placeholders in braces are the
  //    translation's business); the title is used as given. An empty title
  //    becomes "Quorvel", and the caller's variable receives it.
  //  - A loaded status window is hidden while the box is up and shown again,
  //    modeless, afterwards (also when it had been hidden before).
  //  - Under a mail client other than version 9, an active item window whose
  //    item is a mail message ("IPM.Note*") edited in Word is activated
  //    before and after the box, and the box is made system-modal and
  //    foreground.
  //  - `buttonCaptions` rename the buttons (see extended_msg_box.h).
  // The help file and context are accepted and not used. Raises no run-time
  // error; a fault of the program itself goes on to the caller.
  std::int32_t ShowMessage(const std::string& prompt, std::int32_t buttons, std::string& title,
                           const Variant& helpFile = Variant::Missing(),
                           const Variant& helpContext = Variant::Missing(),
                           const std::optional<std::vector<std::string>>& buttonCaptions = std::nullopt);
  // The same with button captions and without the help arguments.
  std::int32_t ShowMessage(const std::string& prompt, std::int32_t buttons, std::string& title,
                           const std::vector<std::string>& buttonCaptions);

  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string& title) override {
    return ShowMessage(prompt, buttons, title);
  }

 private:
  Variant ActiveWordMailWindow();

  runtime::Translator& translator_;
  runtime::StatusWindow& status_;
  runtime::SessionObjects& objects_;
  runtime::SessionState& state_;
  mExtendedMsgBox::CaptionList& captions_;
};

// Puts the translated text into the status line of the status window,
// loading the window when it is not loaded. Neither shows nor repaints it
// (callers that need the text on screen at once pump messages next). Never
// raises a run-time error.
void SetStatusText(runtime::StatusWindow& status, runtime::Translator& translator, const std::string& text);

}  // namespace qv::modLanguage
