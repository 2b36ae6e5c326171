#include "platform/office/controls.h"

#include "platform/automation/object_cast.h"
#include "platform/office/args.h"

namespace qv::office {

std::shared_ptr<CommandBarControls> CommandBarControls::Of(const BarPtr& bar) {
  auto c = std::make_shared<CommandBarControls>();
  c->bar_ = bar;
  return c;
}

std::shared_ptr<CommandBarControls> CommandBarControls::Fixed(std::vector<ControlPtr> controls) {
  auto c = std::make_shared<CommandBarControls>();
  c->fixed_ = std::move(controls);
  return c;
}

CommandBar* OwnBar(const Variant& barOrControls) {
  if (!barOrControls.HoldsObject()) return nullptr;
  Object* const held = barOrControls.AsObject().get();
  if (auto* bar = ObjectCast<CommandBar>(held)) return bar;
  if (auto* controls = ObjectCast<CommandBarControls>(held)) return controls->Bar().get();
  return nullptr;
}

std::vector<ControlPtr> CommandBarControls::Items() const {
  if (!bar_) return fixed_;
  bar_->Check("Controls");
  return bar_->Items();
}

std::int32_t CommandBarControls::Count() const { return static_cast<std::int32_t>(Items().size()); }

ControlPtr CommandBarControls::Item(const Variant& indexOrCaption) const {
  if (bar_) return bar_->Item(indexOrCaption);
  Variant key = indexOrCaption.Value();
  if (key.IsString()) {
    for (const auto& c : fixed_) {
      if (CaptionMatches(c->Caption(), key.AsString())) return c;
    }
    Raise(err::InvalidCall, "CommandBarControls");
  }
  if (key.IsNull() || key.IsEmpty() || key.IsMissing()) Raise(err::InvalidCall, "CommandBarControls");
  auto index = key.ToLong();
  if (index < 1 || index > Count()) Raise(err::InvalidCall, "CommandBarControls");
  return fixed_[static_cast<std::size_t>(index - 1)];
}

ControlPtr CommandBarControls::Add(std::int32_t type, std::int32_t id, std::string parameter, std::int32_t before,
                                   bool temporary) {
  if (!bar_) {
    throw AutomationError(err::E_FAIL, "CommandBarControls", "Method 'Add' of object 'CommandBarControls' failed");
  }
  return bar_->Add(type, id, std::move(parameter), before, temporary);
}

std::vector<Variant> CommandBarControls::Enumerate() {
  std::vector<Variant> out;
  for (const auto& c : Items()) out.emplace_back(ObjectPtr(c));
  return out;
}

const MemberTable& CommandBarControls::Members() const {
  using C = CommandBarControls;
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<C>("Count", [](C& c) { return Variant(c.Count()); });
    t.Method<C>("Item", [](C& c, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(c.Item(a[0]));
    });
    // Add(Type, Id, Parameter, Before, Temporary)
    t.Method<C>("Add", [](C& c, Args& a) {
      ArgCount(a, 0, 5, "Add");
      return Variant(c.Add(OptLong(a, 0).value_or(mso::ControlButton), OptLong(a, 1).value_or(0),
                           OptText(a, 2).value_or(""), OptLong(a, 3).value_or(0), OptBool(a, 4, false)));
    });
    t.ObjectProperty<C>("Parent", [](C& c) { return c.Bar() ? Variant(c.Bar()) : Variant::Nothing(); });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::office
