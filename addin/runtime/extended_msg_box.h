#pragma once
// The message box whose buttons can carry captions of the caller's choice.
// The captions live in a list kept between calls: a call that brings
// captions replaces the list, a call without keeps what the last one left.
// Each button of a shown box takes the first entry not yet used, from the
// start of the list; a non-empty entry renames the button, an empty one keeps
// its own caption, and either way the entry is marked used ("__"). So
// captions beyond the number of buttons stay in the list for the next box.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/session_state.h"

namespace qv::mExtendedMsgBox {

// The mark of a caption that has been applied.
inline constexpr const char* kUsedCaption = "__";

// The module's caption list: the session owns one, given to its product's
// box; a test makes its own.
struct CaptionList {
  std::vector<std::string> entries;
};

// Takes captions for a box of `buttonCount` buttons from `list`, first button
// first, marking each entry taken as used. The result has one entry per
// button ("" keeps the button's own caption).
std::vector<std::string> TakeButtonCaptions(std::vector<std::string>& list, std::size_t buttonCount);

// Shows the platform's message box with the prompt, style flags and title as
// given, applying the caption list `captions` to its buttons, and returns the result
// code (0 when no box could be shown). The session's `ActivityState` reads
// "MessageBox" while the box is up and gets its previous value back
// afterwards. Raises no run-time error.
std::int32_t ShowExtendedMessageBox(CaptionList& captions, runtime::SessionState& state, const std::string& prompt,
                                    std::int32_t buttons, const std::string& title,
                                    const std::optional<std::vector<std::string>>& buttonCaptions = std::nullopt);

}  // namespace qv::mExtendedMsgBox
