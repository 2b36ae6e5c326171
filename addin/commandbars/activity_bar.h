#pragma once
// The Activity bar ("Quorvel Activity") of an item window: the item's
// status, result, regarding subject and category in combo boxes, and three
// buttons that make a journal entry, task or appointment linked to the item;
// and the keyed kinds of the control catalogue the bar builds its Regarding
// and Category boxes with ("REGARDING", "CATEGORY": a box filled from the
// folder's pick list, removed when it ends with one entry or none).
#include <string>

#include "addin/commandbars/control_builder.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

// What the bar asks of the parameters, the pick lists and the item fields.
class ActivityBarSources {
 public:
  virtual ~ActivityBarSources() = default;
  // GetParameter(name, default, create, remove line breaks, translate) as
  // text.
  virtual std::string Parameter(const std::string& name, const std::string& fallback, bool create) = 0;
  // A session value of the loaded parameters, or the default.
  virtual std::string LoadedValue(const std::string& name, const std::string& fallback) = 0;
  virtual bool PickListExists(const std::string& name) = 0;
  // LoadPickListFromItem(combo, name, unsorted).
  virtual void LoadUnsortedPickList(const Variant& combo, const std::string& name) = 0;
  virtual std::string Prefix() = 0;
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  // The item's MAPI value of the named property, as a flag.
  virtual bool FieldFlag(const Variant& item, const std::string& name) = 0;
  // The user property made when missing (type 1 text, 6 Yes/No).
  virtual void EnsureUserProperty(const Variant& item, const std::string& name, std::int32_t type) = 0;
  virtual std::string SafeEntryID(const Variant& item) = 0;
};

class ActivityBar : public KeyedControls {
 public:
  ActivityBar(ControlBuilder& builder, ActivityBarSources& sources) : builder_(builder), sources_(sources) {}

  // SetupRegardingCommandBar(owner, bars, folder class): the bar, or Nothing.
  Variant SetupRegardingCommandBar(const Variant& owner, const Variant& bars, const Variant& folderClass,
                                   const Variant& comboBoxes, const Variant& buttons);

  // KeyedControls: "REGARDING" and "CATEGORY" (any case, "&" removed).
  bool BuildKeyed(const Variant& owner, const Variant& controls, const ControlRequest& request,
                  Variant& control) override;

 private:
  Variant StatusBox(const Variant& bar, const Variant& wrapper, const std::string& alias, const Variant& comboBoxes);
  Variant PickListBox(const Variant& owner, const Variant& controls, const ControlRequest& request, bool regarding);

  ControlBuilder& builder_;
  ActivityBarSources& sources_;
};

}  // namespace qv::modCommandBar
