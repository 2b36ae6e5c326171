#pragma once
// clsTextBox: the wrapper of a text box on a custom form page. Its Tag may
// make it a hyperlink to the item it names ("Hyperlink", "HyperLink=True"),
// open a linked contact ("Action=HYPERLINK", button_tag_actions.h), copy a
// user's name into the user item ("To" on a users form) or refuse typing
// ("confirmphone"); emptying the box named "FullName" empties the item's
// full name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "addin/controls/control_wrapper.h"
#include "addin/controls/form_wrapper_neighbours.h"

namespace qv::controls {

// A Tag that makes a text box a hyperlink: it holds "Hyperlink" in any case,
// and its key "HyperLink" (whole key, any case) is "true" in any case, or
// empty - so "Hyperlink" alone (whose value is the key itself) is none.
bool IsHyperlinkTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag);

// The hand cursor a hyperlink box shows, in the program folder.
inline constexpr const char* kHandCursorFile = "ie.cur";
// MousePointer: the control's own MouseIcon.
inline constexpr std::int32_t kCustomMousePointer = 99;

class TextBoxWrapper : public ControlWrapper {
 public:
  explicit TextBoxWrapper(const FormWrapperServices& services) : ControlWrapper(services.bridge), s_(services) {}
  static std::shared_ptr<TextBoxWrapper> Create(const FormWrapperServices& services) {
    return std::make_shared<TextBoxWrapper>(services);
  }

  std::string TypeName() const override { return "clsTextBox"; }
  const MemberTable& Members() const override;

  bool HyperLink() const { return hyperLink_; }
  void SetHyperLink(bool on) { hyperLink_ = on; }

  // Keeps the control, then decides once whether it is a hyperlink; a
  // hyperlink box shows the hand cursor of the program folder (every
  // failing step passed over).
  void SetObject(const Variant& control) override;

  // Change (only while an explorer window is shown): passed on; a users
  // form's box tagged "To" copies its text into the item's FullName; the
  // box named "FullName" emptied empties it.
  void oTextBox_Change();
  void oTextBox_DblClick();
  // Passed on with the key; the Tag's action runs; a "confirmphone" box
  // drops the key.
  void oTextBox_KeyPress(Variant& keyAscii);
  // Passed on; the Tag's action runs; when it named none, a hyperlink box
  // with a text shows the item it stands for. A failure is shown
  // ("oTextBox_MouseUp - ...").
  void oTextBox_MouseUp();

 protected:
  void OnControlEvent(std::string_view event, Args& args) override;

 private:
  std::string Tag();
  // MouseIcon the program folder's hand cursor and MousePointer 99; without
  // a readable cursor file, MouseIcon Nothing and the pointer as it was.
  void ShowHandCursor(const Variant& control);

  FormWrapperServices s_;
  bool hyperLink_ = false;
};

}  // namespace qv::controls
