#pragma once
// What the item window's bars and tab pages share for their combo boxes:
// a plain combo box put on a bar and wrapped (AddComboBox), a folder's saved
// views listed and applied to a view control (FillViewsCombo), an item
// wrapper's control of a class (GetObjectByTypeName), an item's field shown
// in the Activity bar (SetupDropDownCombo) and a bar's combo box filled from
// a pick list through the session's pick-list cache (LoadCommandBarPickList).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/commandbars/command_bar_combo.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

// What the Views combo box asks of the stores and the parameters.
class ViewsComboSources {
 public:
  virtual ~ViewsComboSources() = default;
  // The folder to read: the public-store folder itself in place of a cached
  // copy never synchronised while the session is online; else the folder.
  virtual Variant FolderToRead(const Variant& folder) = 0;
  // The system parameter "Reset Views".
  virtual bool ResetViews() = 0;
  // The folder's hidden items, through the safe folder; Nothing when they
  // cannot be had.
  virtual Variant HiddenItems(const Variant& folder) = 0;
  // The names of the folder's saved views, in the order of its hidden
  // items, when they can be had without reading every hidden item again
  // (kept from an earlier read while the folder's store is unchanged);
  // none otherwise, and the hidden items are read.
  virtual std::optional<std::vector<std::string>> NamedViews(const Variant& folder) = 0;
};

// The pick lists: LoadPickListFromItem(combo, name, sorted ascending), which
// empties the list first.
class CommandBarPickLists {
 public:
  virtual ~CommandBarPickLists() = default;
  virtual void LoadPickListFromItem(Variant& combo, const std::string& pickList) = 0;
};

// FillViewsCombo as the tab pages ask it.
class ViewsCombo {
 public:
  virtual ~ViewsCombo() = default;
  virtual void FillViewsCombo(const Variant& combo, Variant& folder, std::string& view, const Variant& viewControl) = 0;
};

struct ComboBuilderNeighbours {
  modQVL::ExecutionLog& tracer;
  // The pick-list cache and whether it is in use.
  parameters::LoadedParameters& loaded;
  CommandBarPickLists& pickLists;
  ViewsComboSources& views;
  ComboChoiceNeighbours choices;
};

class ComboBuilders : public ViewsCombo {
 public:
  explicit ComboBuilders(const ComboBuilderNeighbours& neighbours) : n_(neighbours) {}

  // A new combo-box wrapper, not yet bound.
  std::shared_ptr<CommandBarComboWrapper> NewComboWrapper() const {
    return std::make_shared<CommandBarComboWrapper>(n_.choices);
  }

  // A combo box appended to the bar, 180 pixels wide for a width of 0,
  // tagged, wrapped for the owner (its ItemID the owner's) and the wrapper
  // added to `controls`. Failing steps are passed over.
  Variant AddComboBox(const Variant& bar, const Variant& owner, const Variant& controls, std::int32_t width,
                      const std::string& tag);
  // The folder's saved views listed, the view `view` (empty: "Quorvel";
  // a contacts folder without "Reset Views": its current view) selected and
  // shown in the view control. `folder` and `view` receive what was used.
  // Ends quietly at the first error.
  void FillViewsCombo(const Variant& combo, Variant& folder, std::string& view, const Variant& viewControl) override;
  // The first member of the wrapper's Controls whose type name is the name
  // in any case; Nothing when none.
  static Variant GetObjectByTypeName(const Variant& itemWrapper, const std::string& typeName);
  // The item's value of `field` shown in the control tagged `tag` of its
  // window's "Quorvel Activity" bar, which `combo` receives; an item without
  // the property leaves `combo` alone.
  void SetupDropDownCombo(const Variant& itemWrapper, Variant& combo, const std::string& field,
                          const std::string& tag);
  // The combo box filled from the pick list, read from the cache while it is
  // in use (the list's item read once and cached); while it is not, only
  // "Category" and "Regarding" are read. "none" empties the box.
  void LoadCommandBarPickList(const Variant& combo, const std::string& pickList);

 private:
  ComboBuilderNeighbours n_;
};

}  // namespace qv::modCommandBar
