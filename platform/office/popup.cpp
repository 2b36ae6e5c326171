#include "platform/office/popup.h"

#include "platform/office/commandbar.h"
#include "platform/office/constants.h"
#include "platform/office/controls.h"

namespace qv::office {

CommandBarPopup::CommandBarPopup(std::int32_t id, bool builtIn, std::string barName)
    : CommandBarControl(mso::ControlPopup, id, builtIn), barName_(std::move(barName)) {
  bar_ = std::make_shared<CommandBar>(barName_, builtIn, mso::BarTypePopup, mso::BarPopup, false);
}

std::shared_ptr<CommandBar> CommandBarPopup::Bar() const {
  Check("CommandBar");
  return bar_;
}

std::shared_ptr<CommandBarControls> CommandBarPopup::Controls() const {
  Check("Controls");
  return CommandBarControls::Of(bar_);
}

void CommandBarPopup::Execute() {
  // Dropping a menu down runs nothing.
  CommandBarControl::Execute();
}

bool CommandBarPopup::UserClick() { return CommandBarControl::UserClick(); }

void CommandBarPopup::Attach(const std::weak_ptr<CommandBarSet>& window, const std::weak_ptr<CommandBar>& parent) {
  CommandBarControl::Attach(window, parent);
  bar_->Attach(window, std::static_pointer_cast<CommandBarPopup>(shared_from_this()));
}

void CommandBarPopup::MarkDead() {
  CommandBarControl::MarkDead();
  bar_->MarkDead();
}

void CommandBarPopup::ForEachInside(const std::function<void(const ControlPtr&)>& visit, bool includeAbsent) const {
  const auto walk = [&](const std::vector<ControlPtr>& controls) {
    for (const auto& c : controls) {
      visit(c);
      c->ForEachInside(visit, includeAbsent);
    }
  };
  // The bar's own list is walked in place when it is the one asked for;
  // only the present ones are gathered.
  if (includeAbsent) {
    walk(bar_->AllControls());
  } else {
    walk(bar_->Items());
  }
}

ControlPtr CommandBarPopup::MakeEmpty() const { return std::make_shared<CommandBarPopup>(); }

void CommandBarPopup::CopyKindState(const CommandBarControl& from, bool forStore) {
  const auto& p = static_cast<const CommandBarPopup&>(from);
  barName_ = p.barName_;
  bar_ = p.bar_->Clone(forStore);
}

const MemberTable& CommandBarPopup::Members() const {
  using P = CommandBarPopup;
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<P>("CommandBar", [](P& p) { return Variant(p.Bar()); });
    t.ObjectProperty<P>("Controls", [](P& p) { return Variant(p.Controls()); });
    t.Inherit(CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace qv::office
