#pragma once
// VB's Screen object: the desktop's size in twips, twips per pixel, the
// program-wide mouse pointer and the active form. A test or the host sets
// the size on the presenter's screen; the default is 1024 x 768 pixels at
// 15 twips per pixel.
#include <memory>
#include <string>

#include "platform/automation/object.h"

namespace qv::forms {

class WindowForm;

class Screen : public Object {
 public:
  std::string TypeName() const override { return "Screen"; }
  const MemberTable& Members() const override;

  double Width() const { return widthPx_ * twipsPerPixel_; }
  double Height() const { return heightPx_ * twipsPerPixel_; }
  double TwipsPerPixel() const { return twipsPerPixel_; }
  // Pixels, and twips per pixel (15 at 96 dots per inch, 12 at 120).
  void SetSize(long widthPx, long heightPx, double twipsPerPixel = 15);

  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int pointer);  // 0-15 or 99, else 380

  std::shared_ptr<WindowForm> ActiveForm() const { return activeForm_.lock(); }
  void SetActiveForm(const std::shared_ptr<WindowForm>& form) { activeForm_ = form; }

 private:
  long widthPx_ = 1024, heightPx_ = 768;
  double twipsPerPixel_ = 15;
  int mousePointer_ = 0;
  std::weak_ptr<WindowForm> activeForm_;
};

// The screen of the current form presenter.
Screen& CurrentScreen();

}  // namespace qv::forms
