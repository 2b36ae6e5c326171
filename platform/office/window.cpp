#include "platform/office/window.h"

#include "platform/office/builtin_layout.h"
#include "platform/office/combobox.h"
#include "platform/office/office.h"

namespace qv::office {

const char* KindName(WindowKind kind) {
  switch (kind) {
    case WindowKind::Explorer:
      return "Explorer";
    case WindowKind::Inspector:
      return "Inspector";
    case WindowKind::Document:
      return "Document";
  }
  return "";
}

std::shared_ptr<CommandBarSet> CommandBarSet::Open(Office& office, WindowKind kind, std::weak_ptr<CommandBarHost> host,
                                                   std::string context) {
  auto window = std::make_shared<CommandBarSet>(Key{}, office, kind, std::move(host), std::move(context));
  window->bars_ = std::make_shared<CommandBars>(window);
  window->id_ = office.Register(window);
  SeedBuiltIns(*window);
  office.Customisations(kind).ApplyTo(*window);
  return window;
}

CommandBarSet::CommandBarSet(Key, Office& office, WindowKind kind, std::weak_ptr<CommandBarHost> host,
                             std::string context)
    : office_(&office), kind_(kind), host_(std::move(host)), context_(std::move(context)) {}

CommandBarSet::~CommandBarSet() { Close(); }

std::string CommandBarSet::Caption() const {
  auto host = host_.lock();
  return host ? host->WindowCaption() : std::string();
}

Variant CommandBarSet::WindowObject() const {
  auto host = host_.lock();
  return host ? host->WindowObject() : Variant::Nothing();
}

std::shared_ptr<CommandBars> CommandBarSet::Bars() const {
  if (!open_) {
    throw AutomationError(err::E_FAIL, KindName(kind_),
                          std::string("Method 'CommandBars' of object '") + KindName(kind_) + "' failed");
  }
  return bars_;
}

std::vector<ControlPtr> CommandBarSet::AllControls() const {
  std::vector<ControlPtr> out;
  if (!open_) return out;
  for (const auto& bar : bars_->TopLevel()) {
    for (const auto& c : bar->AllControls()) {
      out.push_back(c);
      c->ForEachInside([&out](const ControlPtr& inner) { out.push_back(inner); }, true);
    }
  }
  return out;
}

ControlPtr CommandBarSet::FindClickable(std::string_view text) const {
  for (const auto& c : AllControls()) {
    if (!c->Showing(true) || !c->EnabledPath()) continue;
    if (CaptionMatches(c->Caption(), text) || c->Tag() == text) return c;
  }
  return nullptr;
}

std::shared_ptr<CommandBarComboBox> CommandBarSet::FindChoosable(std::string_view text) const {
  for (const auto& c : AllControls()) {
    auto box = std::dynamic_pointer_cast<CommandBarComboBox>(c);
    if (!box || box->Type() == mso::ControlEdit || !box->Showing(true) || !box->EnabledPath()) continue;
    if (CaptionMatches(box->Caption(), text) || box->Tag() == text) return box;
  }
  return nullptr;
}

void CommandBarSet::WindowClosed() { Close(); }

void CommandBarSet::Close() {
  if (!open_) return;
  if (office_) {
    office_->Customisations(kind_).WindowClosing(*this);
    office_->Unregister(*this);
  }
  open_ = false;
  bars_->MarkDead();
}

void CommandBarSet::RunDefaultAction(const CommandBarControl& control) {
  DefaultActionRecord record;
  record.windowId = id_;
  record.kind = kind_;
  record.windowCaption = Caption();
  record.controlId = control.Id();
  record.caption = control.Caption();
  record.action = control.DefaultAction();
  if (office_) office_->RecordDefaultAction(record);
  if (auto host = host_.lock()) host->RunDefaultAction(record);
}

}  // namespace qv::office
