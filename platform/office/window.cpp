#include "platform/office/window.h"

#include <string_view>
#include <vector>

#include "platform/office/builtin_layout.h"
#include "platform/office/combobox.h"
#include "platform/office/controls.h"
#include "platform/office/office.h"
#include "platform/office/popup.h"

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
  ForEachControl([&out](const ControlPtr& c) { out.push_back(c); });
  return out;
}

void CommandBarSet::ForEachControl(const std::function<void(const ControlPtr&)>& visit) const {
  if (!open_) return;
  for (const auto& bar : bars_->TopLevel()) {
    for (const auto& c : bar->AllControls()) {
      visit(c);
      c->ForEachInside(visit, true);
    }
  }
}

namespace {

// The clickable control under `controls` reached by the captions of
// `path`: each but the last names a popup to open.
ControlPtr ClickableOnPath(const std::vector<ControlPtr>& controls, const std::vector<std::string_view>& path,
                           std::size_t step) {
  for (const auto& c : controls) {
    if (!c->Showing(true) || !c->EnabledPath() || !CaptionMatches(c->Caption(), path[step])) continue;
    if (step + 1 == path.size()) return c;
    auto popup = std::dynamic_pointer_cast<CommandBarPopup>(c);
    if (!popup) continue;
    if (auto found = ClickableOnPath(popup->Controls()->Items(), path, step + 1)) return found;
  }
  return nullptr;
}

}  // namespace

ControlPtr CommandBarSet::FindClickable(std::string_view text) const {
  for (const auto& c : AllControls()) {
    if (!c->Showing(true) || !c->EnabledPath()) continue;
    if (CaptionMatches(c->Caption(), text) || c->Tag() == text) return c;
  }
  // A popup path: "Link/Companies" is the entry "Companies" of the popup
  // "Link", where other popups list entries of the same caption.
  if (text.find('/') == std::string_view::npos || !open_) return nullptr;
  std::vector<std::string_view> path;
  for (std::size_t start = 0;;) {
    const std::size_t slash = text.find('/', start);
    path.push_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  for (const auto& bar : bars_->TopLevel()) {
    if (auto found = ClickableOnPath(bar->AllControls(), path, 0)) return found;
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
