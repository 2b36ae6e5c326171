#pragma once
// clsCheckBox: the wrapper of a check box on a custom form page. Boxes whose
// Tag names a stage ("stage 1" to "stage 8", any case; "stage 10" counts as
// stage 10) show the progress of an item: the item's <prefix>Stage holds the
// Tag of its current stage, every stage box up to it is ticked and
// disabled, and the user ticking a further stage moves the item there and
// opens a journal entry for that stage.
#include <memory>
#include <string>
#include <string_view>

#include "addin/controls/control_wrapper.h"
#include "addin/controls/form_wrapper_neighbours.h"

namespace qv::controls {

// The stage a Tag or a stage value names: the number after "stage " when the
// first seven characters, lower-cased, are "stage 1" to "stage 8"; 0 for
// anything else. Stages compare as these numbers, so stage 10 comes after
// stage 9.
int StageOf(std::string_view tag);

class CheckBoxWrapper : public ControlWrapper {
 public:
  explicit CheckBoxWrapper(const FormWrapperServices& services) : ControlWrapper(services.bridge), s_(services) {}
  static std::shared_ptr<CheckBoxWrapper> Create(const FormWrapperServices& services) {
    return std::make_shared<CheckBoxWrapper>(services);
  }

  std::string TypeName() const override { return "clsCheckBox"; }
  const MemberTable& Members() const override;

  // Ticks and disables a stage box the item's stage has reached (before the
  // control's events are followed, so this raises no change), then keeps
  // the control.
  void SetObject(const Variant& control) override;

  // Change: passed on. On a stage box ticked by the user: the box is
  // disabled, the item's stage becomes the box's stage when that is further
  // on, the other stage boxes up to the stage are ticked and disabled
  // (which opens nothing), and a journal entry for the box's stage is shown
  // (not saved). Unticked: the item's stage is emptied. A failure is shown
  // ("oCheckBox_Change - ...").
  void oCheckBox_Change();
  void oCheckBox_Click();
  void oCheckBox_DblClick();
  void oCheckBox_KeyPress(const Variant& keyAscii);

  // Ticks and disables the box when its stage is one of 1 to `stage`; its
  // change then does no more than pass itself on.
  void MarkStage(int stage);

 protected:
  void OnControlEvent(std::string_view event, Args& args) override;

 private:
  std::string Tag();
  std::string StageField();
  void RemarkStages(int stage);
  void OpenJournal(const std::string& tag, const std::string& stageField);

  FormWrapperServices s_;
  // Set while the box is ticked by code.
  bool marking_ = false;
};

}  // namespace qv::controls
