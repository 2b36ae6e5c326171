#pragma once
// Text box and label.
#include <string>

#include "platform/forms/control.h"

namespace qv::forms {

// A text box. Text and Value are the same text; a change by code or by
// typing raises Change. Typing goes through KeyDown/KeyPress (by reference)
// and inserts at the end of the text; a locked box still raises the key
// events but takes no character.
class TextBox : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "TextBox"; }
  std::string InterfaceName() const override { return "IMdcText"; }
  const MemberTable& Members() const override;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  Variant GetValue() const override { return Variant(text_); }
  void SetValue(const Variant& v) override { SetText(v.Text()); }

  bool Locked() const { return locked_; }
  void SetLocked(bool l) { locked_ = l; }
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool m) { multiLine_ = m; }
  long MaxLength() const { return maxLength_; }
  void SetMaxLength(long n);
  int Alignment() const { return alignment_; }
  void SetAlignment(int a) { alignment_ = a; }
  int ScrollBars() const { return scrollBars_; }
  void SetScrollBars(int s) { scrollBars_ = s; }
  const std::string& PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(std::string p) { passwordChar_ = std::move(p); }

  // A person replaces the whole text: the old text is deleted (one Change),
  // then the new one typed character by character.
  void UserReplaceText(std::string_view text);
  bool UserCanChange() const { return Interactive() && !locked_; }

 protected:
  void OnCharacter(int code) override;
  void OnKeyCode(int keyCode, int shift) override;

 private:
  std::string text_;
  long length_ = 0;  // vb::Len(text_), kept as the text changes
  bool locked_ = false;
  bool multiLine_ = false;
  long maxLength_ = 0;
  int alignment_ = 0;
  int scrollBars_ = 0;
  std::string passwordChar_;
};

class Label : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "Label"; }
  std::string InterfaceName() const override { return "ILabelControl"; }
  const MemberTable& Members() const override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) {
    caption_ = std::move(c);
    ViewChanged();
  }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w) { wordWrap_ = w; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a) { autoSize_ = a; }
  int Alignment() const { return alignment_; }
  void SetAlignment(int a) { alignment_ = a; }

 private:
  std::string caption_;
  bool wordWrap_ = true;
  bool autoSize_ = false;
  int alignment_ = 0;
};

}  // namespace qv::forms
