#pragma once
// Command button, check box and option button.
#include <string>

#include "platform/forms/control.h"

namespace qv::forms {

// A command button. One button of a window may be its Default (Enter presses
// it) and one its Cancel (Esc presses it); making a button Default or Cancel
// takes the role from the button that had it. Setting Value to True clicks
// the button, as VB's does.
class CommandButton : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "CommandButton"; }
  std::string InterfaceName() const override { return "ICommandButton"; }
  const MemberTable& Members() const override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) {
    caption_ = std::move(c);
    ViewChanged();
  }
  bool IsDefault() const { return default_; }
  void SetDefault(bool d);
  bool IsCancel() const { return cancel_; }
  void SetCancel(bool c);
  const Variant& Picture() const { return picture_; }
  void SetPicture(Variant p) { picture_ = std::move(p); }
  int Style() const { return style_; }
  void SetStyle(int s) { style_ = s; }

  Variant GetValue() const override { return Variant(false); }
  void SetValue(const Variant& v) override;

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
  Variant picture_;
  int style_ = 0;
};

// A check box with three states. Value reads True/False/Null on form pages
// and 0/1/2 (vbUnchecked/vbChecked/vbGrayed) on window forms; a let accepts
// either form. A change raises Change, then Click (no Click for the grey
// state). A person's click ticks an unticked or grey box and clears a ticked
// one (with TripleState: unticked, ticked, grey, unticked).
class CheckBox : public Control {
 public:
  enum class State { Unchecked = 0, Checked = 1, Grey = 2 };
  using Control::Control;
  std::string TypeName() const override { return "CheckBox"; }
  std::string InterfaceName() const override { return "IMdcCheckBox"; }
  const MemberTable& Members() const override;

  State GetState() const { return state_; }
  void SetState(State s);
  bool Checked() const { return state_ == State::Checked; }
  Variant GetValue() const override;
  void SetValue(const Variant& v) override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  bool TripleState() const { return tripleState_; }
  void SetTripleState(bool t) { tripleState_ = t; }
  int Alignment() const { return alignment_; }
  void SetAlignment(int a) { alignment_ = a; }
  bool Locked() const { return locked_; }
  void SetLocked(bool l) { locked_ = l; }

  bool UserCanChange() const { return Interactive() && !locked_; }

 protected:
  void OnUserClick() override;
  void OnCharacter(int code) override;

 private:
  State state_ = State::Unchecked;
  std::string caption_;
  bool tripleState_ = false;
  int alignment_ = 1;
  bool locked_ = false;
};

// An option button: setting it clears the other option buttons of the same
// container (and, on form pages, the same GroupName). Each button whose
// value changes raises Change; the one set raises Click after it.
class OptionButton : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "OptionButton"; }
  std::string InterfaceName() const override { return "IMdcOptionButton"; }
  const MemberTable& Members() const override;

  bool Checked() const { return value_; }
  void SetChecked(bool v);
  Variant GetValue() const override;
  void SetValue(const Variant& v) override;
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  const std::string& GroupName() const { return group_; }
  void SetGroupName(std::string g) { group_ = std::move(g); }

 protected:
  void OnUserClick() override;

 private:
  bool value_ = false;
  std::string caption_;
  std::string group_;
};

}  // namespace qv::forms
