#include "platform/office/test_support/office_fixture.h"

#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/popup.h"

namespace qv::office::testing {

FakeWindowObject::FakeWindowObject(std::string type) : type_(std::move(type)) {}

std::string FakeWindowObject::TypeName() const { return type_; }

FakeHost::FakeHost(std::string caption, std::string type)
    : caption(std::move(caption)), object(std::make_shared<FakeWindowObject>(std::move(type))) {}

std::string FakeHost::WindowCaption() const { return caption; }

Variant FakeHost::WindowObject() const { return Variant(ObjectPtr(object)); }

void FakeHost::RunDefaultAction(const DefaultActionRecord& action) { ran.push_back(action); }

OfficeTest::Window OfficeTest::Open(WindowKind kind, std::string caption, std::string context) {
  auto host = std::make_shared<FakeHost>(caption, kind == WindowKind::Inspector ? "Inspector" : "Explorer");
  hosts_.push_back(host);
  return Window{host, CommandBarSet::Open(office, kind, host, std::move(context))};
}

std::shared_ptr<CommandBarButton> OfficeTest::AsButton(const ControlPtr& c) {
  return std::dynamic_pointer_cast<CommandBarButton>(c);
}

std::shared_ptr<CommandBarComboBox> OfficeTest::AsCombo(const ControlPtr& c) {
  return std::dynamic_pointer_cast<CommandBarComboBox>(c);
}

std::shared_ptr<CommandBarPopup> OfficeTest::AsPopup(const ControlPtr& c) {
  return std::dynamic_pointer_cast<CommandBarPopup>(c);
}

std::shared_ptr<CommandBarButton> OfficeTest::AddButton(const BarPtr& bar, const std::string& tag, bool temporary) {
  auto b = AsButton(bar->Add(mso::ControlButton, 0, {}, 0, temporary));
  b->SetTag(tag);
  b->SetCaption(tag);
  return b;
}

ControlPtr OfficeTest::FindById(const WindowPtr& w, std::int32_t id) {
  FindCriteria c;
  c.id = id;
  return w->Bars()->FindControl(c);
}

ControlPtr OfficeTest::FindByTag(const BarPtr& bar, const std::string& tag, bool recursive) {
  FindCriteria c;
  c.tag = tag;
  c.recursive = recursive;
  return bar->FindControl(c);
}

void Ear::Listen(const ControlPtr& control, std::string name, std::optional<bool> setCancel) {
  connections_.push_back(control->Events().Connect("", [this, name, setCancel](std::string_view event, Args& args) {
    Heard h{name + ":" + std::string(event), args.at(0).AsObject(), false};
    if (args.size() > 1) {
      h.cancelSeen = args[1].ToBool();
      if (setCancel) args[1] = Variant(*setCancel);
    }
    heard.push_back(h);
  }));
}

std::vector<std::string> Ear::Sinks() const {
  std::vector<std::string> out;
  for (const auto& h : heard) out.push_back(h.sink);
  return out;
}

}  // namespace qv::office::testing
