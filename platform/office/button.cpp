#include "platform/office/button.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

#include "platform/office/args.h"
#include "platform/office/constants.h"
#include "platform/office/office.h"
#include "platform/office/window.h"

namespace qv::office {

namespace {
constexpr std::array<std::int32_t, 8> kStyles = {
    mso::ButtonAutomatic,           mso::ButtonIcon,          mso::ButtonCaption,     mso::ButtonIconAndCaption,
    mso::ButtonIconAndWrapCaption, mso::ButtonIconAndCaptionBelow, mso::ButtonWrapCaption, mso::ButtonIconAndWrapCaptionBelow};
}  // namespace

CommandBarButton::CommandBarButton(std::int32_t id, bool builtIn)
    : CommandBarControl(mso::ControlButton, id, builtIn), faceId_(builtIn ? id : 0) {}

std::int32_t CommandBarButton::FaceId() const {
  Check("FaceId");
  return faceId_;
}

void CommandBarButton::SetFaceId(std::int32_t faceId) {
  Check("FaceId");
  if (faceId < 0) Raise(err::InvalidCall, TypeName());
  faceId_ = faceId;
  picture_.reset();
}

std::optional<win::Picture> CommandBarButton::FacePicture() const {
  Check("Picture");
  return picture_;
}

bool CommandBarButton::BuiltInFace() const {
  Check("BuiltInFace");
  return BuiltIn() && !picture_ && faceId_ == Id();
}

void CommandBarButton::SetBuiltInFace(bool on) {
  Check("BuiltInFace");
  // Only a built-in button has a face of its own to go back to.
  if (!on || !BuiltIn()) Fail("BuiltInFace");
  faceId_ = Id();
  picture_.reset();
}

void CommandBarButton::CopyFace() {
  Check("CopyFace");
  win::Picture face;
  if (picture_) {
    face = *picture_;
  } else if (faceId_ > 0) {
    face = win::Picture{kBuiltInFaceFormat, std::to_string(faceId_), 16, 16};
  } else {
    Fail("CopyFace");
  }
  auto& clipboard = win::CurrentClipboard();
  if (!clipboard.Clear() || !clipboard.SetPicture(face)) Fail("CopyFace");
}

void CommandBarButton::PasteFace() {
  Check("PasteFace");
  auto picture = win::CurrentClipboard().GetPicture();
  if (!picture) Fail("PasteFace");
  if (picture->format == kBuiltInFaceFormat) {
    // Anything but a whole face number is kept as a picture.
    const std::string& text = picture->bytes;
    int face = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), face);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
      faceId_ = face;
      picture_.reset();
      return;
    }
  }
  faceId_ = 0;
  picture_ = std::move(picture);
}

std::int32_t CommandBarButton::Style() const {
  Check("Style");
  return style_;
}

void CommandBarButton::SetStyle(std::int32_t style) {
  Check("Style");
  if (std::find(kStyles.begin(), kStyles.end(), style) == kStyles.end()) Raise(err::InvalidCall, TypeName());
  style_ = style;
}

std::int32_t CommandBarButton::State() const {
  Check("State");
  return state_;
}

void CommandBarButton::SetState(std::int32_t state) {
  Check("State");
  if (state != mso::ButtonUp && state != mso::ButtonDown && state != mso::ButtonMixed) {
    Raise(err::InvalidCall, TypeName());
  }
  state_ = state;
}

std::string CommandBarButton::ShortcutText() const {
  Check("ShortcutText");
  return shortcut_;
}

void CommandBarButton::SetShortcutText(std::string text) {
  Check("ShortcutText");
  shortcut_ = std::move(text);
}

void CommandBarButton::Run() {
  auto self = std::static_pointer_cast<CommandBarButton>(shared_from_this());
  auto window = Window();
  bool cancel = false;
  if (window && window->Owner()) {
    cancel = window->Owner()->RaiseClick(self);
  } else {
    Args args{Variant(ObjectPtr(self)), Variant(false)};
    Events().Raise("Click", args);
    cancel = args[1].ToBool();
  }
  // A sink may have deleted the button or closed its window meanwhile.
  if (cancel || !Alive() || DefaultAction().empty()) return;
  if (auto w = Window()) w->RunDefaultAction(*this);
}

void CommandBarButton::Execute() {
  CommandBarControl::Execute();
  Run();
}

bool CommandBarButton::UserClick() {
  if (!CommandBarControl::UserClick()) return false;
  Run();
  return true;
}

ControlPtr CommandBarButton::MakeEmpty() const { return std::make_shared<CommandBarButton>(); }

void CommandBarButton::CopyKindState(const CommandBarControl& from, bool) {
  const auto& b = static_cast<const CommandBarButton&>(from);
  faceId_ = b.faceId_;
  picture_ = b.picture_;
  style_ = b.style_;
  state_ = b.state_;
  shortcut_ = b.shortcut_;
}

const MemberTable& CommandBarButton::Members() const {
  using B = CommandBarButton;
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<B>(
        "FaceId", [](B& b) { return Variant(b.FaceId()); }, [](B& b, const Variant& v) { b.SetFaceId(v.ToLong()); });
    t.Property<B>(
        "BuiltInFace", [](B& b) { return Variant(b.BuiltInFace()); },
        [](B& b, const Variant& v) { b.SetBuiltInFace(v.ToBool()); });
    t.Property<B>(
        "Style", [](B& b) { return Variant(b.Style()); }, [](B& b, const Variant& v) { b.SetStyle(v.ToLong()); });
    t.Property<B>(
        "State", [](B& b) { return Variant(b.State()); }, [](B& b, const Variant& v) { b.SetState(v.ToLong()); });
    t.Property<B>(
        "ShortcutText", [](B& b) { return Variant(b.ShortcutText()); },
        [](B& b, const Variant& v) { b.SetShortcutText(v.ToString()); });
    t.Method<B>("CopyFace", [](B& b, Args& a) {
      ArgCount(a, 0, 0, "CopyFace");
      b.CopyFace();
      return Variant();
    });
    t.Method<B>("PasteFace", [](B& b, Args& a) {
      ArgCount(a, 0, 0, "PasteFace");
      b.PasteFace();
      return Variant();
    });
    t.Inherit(CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace qv::office
