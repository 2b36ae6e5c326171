// The kinds of control a container can make by name (Controls.Add).
#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/container.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/grid.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/list_view.h"
#include "platform/forms/multipage.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/tree_view.h"

namespace qv::forms {

namespace {
template <class C>
void RegisterKind(const char* name) {
  RegisterControlKind(name, [](std::string n) { return std::make_shared<C>(std::move(n)); });
}
}  // namespace

void RegisterBuiltInControls() {
  RegisterKind<Label>("Label");
  RegisterKind<TextBox>("TextBox");
  RegisterKind<CommandButton>("CommandButton");
  RegisterKind<CheckBox>("CheckBox");
  RegisterKind<OptionButton>("OptionButton");
  RegisterKind<Frame>("Frame");
  RegisterKind<Image>("Image");
  RegisterKind<ListBox>("ListBox");
  RegisterKind<ComboBox>("ComboBox");
  RegisterKind<MultiPage>("MultiPage");
  RegisterKind<ListView>("ListView");
  RegisterKind<ListView>("ListViewCtrl");
  RegisterKind<TreeView>("TreeView");
  RegisterKind<TreeView>("TreeCtrl");
  RegisterKind<TabStrip>("TabStrip");
  RegisterKind<ProgressBar>("ProgressBar");
  RegisterKind<StatusBar>("StatusBar");
  RegisterKind<ImageList>("ImageList");
  RegisterKind<ImageList>("ImageListCtrl");
  RegisterKind<DTPicker>("DTPicker");
  RegisterKind<Grid>("GridEX");
  RegisterKind<FlexGrid>("MSHFlexGrid");
}

}  // namespace qv::forms
