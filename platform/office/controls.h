#pragma once
// The Controls collection of a bar (a live view: it always shows the bar as
// it is now), or a fixed list of controls as FindControls returns it.
#include <memory>
#include <vector>

#include "platform/office/commandbar.h"

namespace qv::office {

class CommandBarControls : public Object {
 public:
  static std::shared_ptr<CommandBarControls> Of(const BarPtr& bar);
  static std::shared_ptr<CommandBarControls> Fixed(std::vector<ControlPtr> controls);

  std::string TypeName() const override { return "CommandBarControls"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  std::int32_t Count() const;
  // By 1-based index or caption; 5 when there is no such control.
  ControlPtr Item(const Variant& indexOrCaption) const;
  // Add(Type, Id, Parameter, Before, Temporary) on the bar; a fixed list
  // cannot add (fails).
  ControlPtr Add(std::int32_t type = mso::ControlButton, std::int32_t id = 0, std::string parameter = {},
                 std::int32_t before = 0, bool temporary = false);
  // The bar the controls are on (null for a fixed list).
  BarPtr Bar() const { return bar_; }
  std::vector<ControlPtr> Items() const;

 private:
  BarPtr bar_;
  std::vector<ControlPtr> fixed_;
};

// The platform's own bar behind a value that is a CommandBar or a bar's
// Controls, for a caller that puts controls on it in C++; null for
// anything else (a fixed list, another program's object, Nothing), which
// the caller asks by name. The bar's Add checks it is alive as
// Controls.Add does.
CommandBar* OwnBar(const Variant& barOrControls);

}  // namespace qv::office
