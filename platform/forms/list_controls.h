#pragma once
// List box and combo box, with the members both control libraries give them:
// multi-column rows (ColumnCount, ColumnWidths, Column(c, r), List(r, c)),
// ListIndex from 0 (-1: no row), Selected, Style, Locked, AddItem,
// RemoveItem, Clear, ListCount; VB's ItemData, NewIndex, Sorted and the
// check-box list style with its ItemCheck event.
//
// Events: a change of the value, by code or by a person, raises Change; a
// change that selects a row raises Click after it. A person's changes go
// through the User* members; Locked refuses them (code may still change).
#include <string>

#include "platform/forms/control.h"
#include "platform/forms/list_rows.h"

namespace qv::forms {

class ListControl : public Control {
 public:
  using Control::Control;

  // Rows.
  long ListCount() const { return rows_.Count(); }
  // index -1 appends; 0..ListCount inserts there; anything else raises 5.
  void AddItem(const Variant& text, long index = -1);
  void RemoveItem(long index);  // 5 when out of range (VB) / 381
  virtual void Clear();

  Variant List(long row, long col = 0) const;  // 381 when out of range
  void SetList(long row, long col, const Variant& v);
  // The whole list as a two-dimensional array (rows, ColumnCount columns).
  Variant ListArray() const;
  void SetListArray(const Variant& array);
  Variant Column(long col, long row) const { return List(row, col); }
  void SetColumn(long col, long row, const Variant& v) { SetList(row, col, v); }

  long ListIndex() const { return listIndex_; }
  void SetListIndex(long index);  // -1..ListCount-1, else 380
  bool Selected(long row) const;
  virtual void SetSelected(long row, bool selected);
  // VB's SelCount: the rows selected (ticked in a check-box list).
  long SelCount() const;
  // Selects (ticks) or clears every row, each as SetSelected does.
  void SetAllSelected(bool selected);
  long ItemData(long row) const;
  void SetItemData(long row, long data);
  long NewIndex() const { return newIndex_; }

  int ColumnCount() const { return columnCount_; }
  void SetColumnCount(int n);  // -1 (all) or 0..10
  const std::string& ColumnWidths() const { return columnWidths_; }
  void SetColumnWidths(std::string w) { columnWidths_ = std::move(w); }
  int BoundColumn() const { return boundColumn_; }
  void SetBoundColumn(int c);
  int TextColumn() const { return textColumn_; }
  void SetTextColumn(int c);
  int Style() const { return style_; }
  void SetStyle(int s);
  bool Locked() const { return locked_; }
  void SetLocked(bool l) { locked_ = l; }
  int MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(int m);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool s) { sorted_ = s; }
  long TopIndex() const { return topIndex_; }
  void SetTopIndex(long t);

  // The value of the bound column of a row, and the text of a row.
  Variant BoundValueOf(long row) const;
  std::string TextOf(long row) const;

  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;

  // A person chooses a row (click in a list box, choice in a drop-down).
  void UserSelect(long row);
  // Whether a person can change the list now.
  bool UserCanChange() const { return Interactive() && !locked_; }

  const ListRows& Rows() const { return rows_; }

 protected:
  // Moves the current row and raises the events of the change.
  void MoveTo(long row, bool byUser);
  // Whether rows carry their own selection marks (multi-select, check boxes)
  // rather than following the current row.
  virtual bool UsesRowMarks() const { return false; }
  // Whether a person's click on a row toggles its mark instead of moving to it.
  virtual bool ToggleOnSelect() const { return false; }
  // Called after the current row moved; raises Change (and Click when a row is current).
  virtual void AfterMove(Variant oldValue, bool byUser) = 0;
  static const MemberTable& ListMembers();
  ListRows rows_;
  long listIndex_ = -1;

 private:
  long newIndex_ = -1;
  int columnCount_ = 1;
  std::string columnWidths_;
  int boundColumn_ = 1;
  int textColumn_ = -1;
  int style_ = 0;
  bool locked_ = false;
  int multiSelect_ = 0;
  bool sorted_ = false;
  long topIndex_ = 0;
};

class ListBox : public ListControl {
 public:
  using ListControl::ListControl;
  std::string TypeName() const override { return "ListBox"; }
  std::string InterfaceName() const override { return "IMdcList"; }
  const MemberTable& Members() const override;

  // Value: the bound column of the current row; Null without one.
  Variant GetValue() const override;
  void SetValue(const Variant& v) override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void SetSelected(long row, bool selected) override;
  void Clear() override;

  // A list whose rows carry check boxes (VB Style 1, Forms ListStyle 1 with
  // MultiSelect): ticking a row raises ItemCheck(Item).
  bool HasCheckBoxes() const;
  // A person ticks or clears a row's box.
  void UserCheck(long row, bool checked);
  // A person double-clicks a row: the row becomes current, then DblClick.
  void UserDblClickRow(long row);

 protected:
  void AfterMove(Variant oldValue, bool byUser) override;
  bool UsesRowMarks() const override { return MultiSelect() != 0 || HasCheckBoxes(); }
  bool ToggleOnSelect() const override {
    return MultiSelect() != 0 && !(GetDialect() == Dialect::WindowForm && Style() == 1);
  }
};

class ComboBox : public ListControl {
 public:
  using ListControl::ListControl;
  std::string TypeName() const override { return "ComboBox"; }
  std::string InterfaceName() const override { return "IMdcCombo"; }
  const MemberTable& Members() const override;

  // Value: the bound column of the current row, else the text typed.
  Variant GetValue() const override;
  void SetValue(const Variant& v) override;
  std::string Text() const override { return text_; }
  // Setting text that matches a row (any case) makes it current; in a
  // drop-down list (Style 2) text that matches none raises 380.
  void SetText(const std::string& text) override;
  void Clear() override;

  // A person opens the drop-down part: DropButtonClick.
  void UserDropDown();
  // A person picks a row from the drop-down: DropButtonClick, then the row.
  void UserPick(long row);

  bool DroppedDown() const { return dropped_; }

 protected:
  void AfterMove(Variant oldValue, bool byUser) override;
  void OnCharacter(int code) override;
  void OnKeyCode(int keyCode, int shift) override;

 private:
  // Changes the edit text; raises Change when it differs.
  void ChangeText(std::string text, bool byUser);
  std::string text_;
  bool dropped_ = false;
};

}  // namespace qv::forms
