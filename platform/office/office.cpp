#include "platform/office/office.h"

#include <algorithm>

#include "platform/office/button.h"
#include "platform/office/combobox.h"

namespace qv::office {

namespace {

// Which event a control raises: Click for buttons, Change for the boxes.
enum class Family { Button, Box, Other };

Family FamilyOf(const CommandBarControl& c) {
  if (dynamic_cast<const CommandBarButton*>(&c)) return Family::Button;
  if (dynamic_cast<const CommandBarComboBox*>(&c)) return Family::Box;
  return Family::Other;
}

// The clicked control's side of the rule, read once: a click's fan-out
// holds it against the hundreds of controls every open window holds.
struct CommandKey {
  explicit CommandKey(const CommandBarControl& clicked)
      : family(FamilyOf(clicked)), builtIn(clicked.BuiltIn()), id(clicked.Id()),
        tag(builtIn ? std::string() : clicked.Tag()) {}
  // A custom control without a Tag shares its command with none.
  bool SharedAtAll() const { return builtIn || !tag.empty(); }
  bool SharedBy(const CommandBarControl& other) const {
    if (!SharedAtAll()) return false;
    const bool same = builtIn ? other.BuiltIn() && other.Id() == id : !other.BuiltIn() && other.TagIs(tag);
    return same && FamilyOf(other) == family;
  }
  Family family;
  bool builtIn;
  std::int32_t id;
  std::string tag;
};

}  // namespace

bool SameCommand(const CommandBarControl& clicked, const CommandBarControl& other) {
  return &clicked == &other || CommandKey(clicked).SharedBy(other);
}

Office::Office() = default;

Office::~Office() {
  for (const auto& window : Windows()) {
    window->WindowClosed();
    window->Detach();
  }
}

std::vector<WindowPtr> Office::Windows() const {
  std::vector<WindowPtr> out;
  for (const auto& weak : windows_) {
    if (auto w = weak.lock(); w && w->IsOpen()) out.push_back(w);
  }
  return out;
}

std::int32_t Office::Register(const WindowPtr& window) {
  windows_.push_back(window);
  return nextId_++;
}

void Office::Unregister(const CommandBarSet& window) {
  // The window may be in its destructor, where its weak pointers have
  // already expired: drop those too.
  std::erase_if(windows_, [&](const std::weak_ptr<CommandBarSet>& weak) {
    auto w = weak.lock();
    return !w || w.get() == &window;
  });
}

std::vector<ControlPtr> Office::SameCommand(const ControlPtr& control) const {
  std::vector<ControlPtr> out{control};
  if (!control->Alive()) return out;
  const CommandKey key(*control);
  if (!key.SharedAtAll()) return out;
  const auto visit = [&](const ControlPtr& c) {
    if (c != control && c->Alive() && key.SharedBy(*c)) out.push_back(c);
  };
  for (const auto& window : Windows()) window->ForEachControl(visit);
  return out;
}

bool Office::RaiseClick(const std::shared_ptr<CommandBarButton>& clicked) {
  Args args{Variant(ObjectPtr(clicked)), Variant(false)};
  for (const auto& target : SameCommand(clicked)) {
    // A sink may delete controls or close windows on the way.
    if (!target->Alive()) continue;
    args[0] = Variant(ObjectPtr(clicked));
    target->Events().Raise("Click", args);
  }
  return args[1].ToBool();
}

void Office::RaiseChange(const std::shared_ptr<CommandBarComboBox>& changed) {
  Args args{Variant(ObjectPtr(changed))};
  for (const auto& target : SameCommand(changed)) {
    if (!target->Alive()) continue;
    args[0] = Variant(ObjectPtr(changed));
    target->Events().Raise("Change", args);
  }
}

}  // namespace qv::office
