#pragma once
// The list view of the Windows common controls: column headers, items with
// sub-items and icons, sorting, selection and its events.
//
//  - Sorting: while Sorted is True the items stand in the order of SortKey
//    (0: the item text, k: sub-item k) and SortOrder (0 ascending, 1
//    descending), compared as text without regard to case, stable. The order
//    is brought up to date whenever items are read, so items added or
//    changed while Sorted is on take their place; Index follows the order.
//  - Selection by code (SelectedItem, Selected) raises no event. A person's
//    click on an item raises MouseDown, ItemClick(Item), Click, MouseUp; a
//    click on a column header ColumnClick(ColumnHeader); a double click
//    DblClick; ticking a box ItemCheck(Item).
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/keyed_items.h"

namespace qv::forms {

class ListView;

class ColumnHeader : public Object {
 public:
  ColumnHeader(std::weak_ptr<ListView> view, std::string key, std::string text, double width)
      : view_(std::move(view)), key_(std::move(key)), text_(std::move(text)), width_(width) {}
  std::string TypeName() const override { return "ColumnHeader"; }
  const MemberTable& Members() const override;

  const std::string& Key() const { return key_; }
  void SetKey(std::string k) { key_ = std::move(k); }
  const std::string& Text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  double Width() const { return width_; }
  void SetWidth(double w) { width_ = w; }
  int Alignment() const { return alignment_; }
  void SetAlignment(int a) { alignment_ = a; }
  const Variant& Icon() const { return icon_; }
  void SetIcon(Variant i) { icon_ = std::move(i); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  long Index() const;  // 1-based; 0 once removed

 private:
  std::weak_ptr<ListView> view_;
  std::string key_, text_;
  double width_;
  int alignment_ = 0;
  Variant icon_ = Variant::Long(0);
  std::string tag_;
};

class ListSubItem : public Object {
 public:
  ListSubItem(std::string key, std::string text) : key_(std::move(key)), text_(std::move(text)) {}
  std::string TypeName() const override { return "ListSubItem"; }
  const MemberTable& Members() const override;
  const std::string& Key() const { return key_; }
  const std::string& Text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  const Variant& ReportIcon() const { return icon_; }
  void SetReportIcon(Variant i) { icon_ = std::move(i); }
  const std::string& ToolTipText() const { return tip_; }
  void SetToolTipText(std::string t) { tip_ = std::move(t); }

 private:
  std::string key_, text_, tag_, tip_;
  Variant icon_;
};

class ListItem : public Object {
 public:
  ListItem(std::weak_ptr<ListView> view, std::string key, std::string text)
      : view_(std::move(view)), key_(std::move(key)), text_(std::move(text)) {}
  std::string TypeName() const override { return "ListItem"; }
  const MemberTable& Members() const override;

  const std::string& Key() const { return key_; }
  const std::string& Text() const { return text_; }
  void SetText(std::string t);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  const Variant& Icon() const { return icon_; }
  void SetIcon(Variant i) { icon_ = std::move(i); }
  const Variant& SmallIcon() const { return smallIcon_; }
  void SetSmallIcon(Variant i) { smallIcon_ = std::move(i); }
  bool Selected() const { return selected_; }
  void SetSelected(bool s);
  bool Checked() const { return checked_; }
  void SetChecked(bool c) { checked_ = c; }
  long Index() const;  // 1-based, in the list's current order; 0 once removed

  // Sub-item i (1-based); "" for one never set. Setting one beyond the
  // column count (ColumnHeaders.Count - 1) raises 380.
  std::string SubItem(long i) const;
  void SetSubItem(long i, std::string text);
  // ListSubItems.Add: appends (or inserts at a 1-based index) without the column limit.
  std::shared_ptr<ListSubItem> AddSubItem(const Variant& index, std::string key, std::string text);
  const std::vector<std::shared_ptr<ListSubItem>>& SubItems() const { return subItems_; }
  void ClearSubItems();
  ObjectPtr ListSubItemsObject();

 private:
  friend class ListView;
  void Touched();
  std::weak_ptr<ListView> view_;
  std::string key_, text_, tag_;
  Variant icon_, smallIcon_;
  bool selected_ = false;
  bool checked_ = false;
  std::vector<std::shared_ptr<ListSubItem>> subItems_;
};

class ListView : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "ListView"; }
  std::string InterfaceName() const override { return "IListView"; }
  const MemberTable& Members() const override;

  // ----- columns -----
  std::shared_ptr<ColumnHeader> AddColumn(const Variant& index = Variant(), std::string key = {},
                                          std::string text = {}, double width = 1440, int alignment = 0,
                                          Variant icon = Variant());
  const std::vector<std::shared_ptr<ColumnHeader>>& Columns() const { return columns_.Items(); }
  std::shared_ptr<ColumnHeader> Column(const Variant& indexOrKey) const { return columns_.Item(indexOrKey, Name()); }
  void RemoveColumn(const Variant& indexOrKey);
  void ClearColumns() { columns_.Clear(); }
  long ColumnCount() const { return columns_.Count(); }

  // ----- items -----
  std::shared_ptr<ListItem> AddItem(const Variant& index = Variant(), std::string key = {}, std::string text = {},
                                    Variant icon = Variant(), Variant smallIcon = Variant());
  // In the current order (sorted when Sorted is on).
  const std::vector<std::shared_ptr<ListItem>>& Items();
  std::shared_ptr<ListItem> Item(const Variant& indexOrKey);
  void RemoveItem(const Variant& indexOrKey);
  void ClearItems();
  long ItemCount() const { return items_.Count(); }
  long IndexOf(const ListItem& item);

  // ----- selection -----
  std::shared_ptr<ListItem> SelectedItem();
  void SetSelectedItem(const std::shared_ptr<ListItem>& item);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool m) { multiSelect_ = m; }

  // ----- sorting -----
  bool Sorted() const { return sorted_; }
  void SetSorted(bool s);
  long SortKey() const { return sortKey_; }
  void SetSortKey(long k);  // 0..ColumnCount-1 (0 also with no columns), else 380
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int o);  // 0 or 1, else 380

  // ----- appearance -----
  int View() const { return view_; }
  void SetView(int v) { view_ = v; }
  const Variant& SmallIcons() const { return smallIcons_; }
  void SetSmallIcons(Variant v) { smallIcons_ = std::move(v); }
  const Variant& Icons() const { return icons_; }
  void SetIcons(Variant v) { icons_ = std::move(v); }
  const Variant& ColumnHeaderIcons() const { return headerIcons_; }
  void SetColumnHeaderIcons(Variant v) { headerIcons_ = std::move(v); }
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool c) { checkboxes_ = c; }
  std::int32_t HWnd() const;

  // ----- what a person does -----
  void UserClickItem(const std::shared_ptr<ListItem>& item);
  void UserDblClickItem(const std::shared_ptr<ListItem>& item);
  void UserColumnClick(const std::shared_ptr<ColumnHeader>& column);
  void UserRightClick(double x, double y);
  void UserCheckItem(const std::shared_ptr<ListItem>& item, bool checked);

  // Called by items when they change (the order may be stale).
  void MarkUnsorted() { orderStale_ = true; }
  long ColumnIndex(const ColumnHeader& c) const;

 private:
  void EnsureOrder();
  KeyedItems<ColumnHeader> columns_;
  KeyedItems<ListItem> items_;
  bool sorted_ = false;
  long sortKey_ = 0;
  int sortOrder_ = 0;
  bool orderStale_ = false;
  bool multiSelect_ = false;
  bool checkboxes_ = false;
  int view_ = 3;
  Variant smallIcons_, icons_, headerIcons_;
  mutable std::int32_t hwnd_ = 0;
};

}  // namespace qv::forms
