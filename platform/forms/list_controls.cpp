#include "platform/forms/list_controls.h"

#include "platform/automation/vbruntime.h"
#include "platform/forms/errors.h"
#include "platform/forms/keys.h"

namespace qv::forms {

namespace {
[[noreturn]] void BadIndex(const Control& c, std::string_view property) {
  RaiseForms(ferr::InvalidPropertyArrayIndex, c.Name(),
             "Could not get the " + std::string(property) + " property. Invalid property array index.");
}

}  // namespace

// ----- ListControl ----------------------------------------------------------------

void ListControl::AddItem(const Variant& text, long index) {
  long n = rows_.Count();
  if (index < -1 || index > n) qv::Raise(err::InvalidCall, Name());
  if (index == -1) {
    index = n;
    if (sorted_) {
      std::string folded = vb::FoldCase(text.Text());
      index = 0;
      while (index < n && vb::FoldCase(rows_.Text(index)) <= folded) ++index;
    }
  }
  rows_.Insert(index, text.IsNull() ? Variant::Null() : Variant(text.Value()));
  if (listIndex_ >= index) ++listIndex_;
  newIndex_ = index;
}

void ListControl::RemoveItem(long index) {
  if (!rows_.ValidRow(index)) qv::Raise(err::InvalidCall, Name());
  bool wasCurrent = index == listIndex_;
  Variant old = wasCurrent ? GetValue() : Variant();
  rows_.Remove(index);
  if (index < listIndex_) --listIndex_;
  if (wasCurrent) {
    listIndex_ = -1;
    AfterMove(old, false);
  }
}

void ListControl::Clear() {
  rows_.Clear();
  listIndex_ = -1;
  newIndex_ = -1;
  topIndex_ = 0;
}

Variant ListControl::List(long row, long col) const {
  if (!rows_.ValidRow(row) || !ListRows::ValidColumn(col)) BadIndex(*this, "List");
  return rows_.Cell(row, col);
}

void ListControl::SetList(long row, long col, const Variant& v) {
  if (!rows_.ValidRow(row) || !ListRows::ValidColumn(col)) BadIndex(*this, "List");
  rows_.SetCell(row, col, v.Value());
}

Variant ListControl::ListArray() const {
  long cols = columnCount_ <= 0 ? 1 : columnCount_;
  SafeArray a;
  a.lower = {0, 0};
  a.count = {rows_.Count(), cols};
  a.data.resize(static_cast<std::size_t>(rows_.Count() * cols));
  for (long r = 0; r < rows_.Count(); ++r) {
    for (long c = 0; c < cols; ++c) a.data[a.Offset({r, c})] = rows_.Cell(r, c);
  }
  return Variant(std::move(a));
}

void ListControl::SetListArray(const Variant& array) {
  if (!array.IsArray()) InvalidValue("List");
  const SafeArray& a = array.AsArray();
  Clear();
  if (a.Dimensions() == 1) {
    for (long i = 0; i < a.count[0]; ++i) AddItem(a.data[static_cast<std::size_t>(i)]);
  } else if (a.Dimensions() == 2) {
    long cols = std::min<long>(a.count[1], ListRows::kColumns);
    for (long r = 0; r < a.count[0]; ++r) {
      AddItem(a.data[a.Offset({a.lower[0] + r, a.lower[1]})]);
      for (long c = 1; c < cols; ++c) rows_.SetCell(r, c, a.data[a.Offset({a.lower[0] + r, a.lower[1] + c})]);
    }
  } else {
    InvalidValue("List");
  }
}

void ListControl::SetListIndex(long index) {
  if (index < -1 || index >= rows_.Count()) InvalidValue("ListIndex");
  if (index == listIndex_) return;
  MoveTo(index, false);
}

bool ListControl::Selected(long row) const {
  if (!rows_.ValidRow(row)) BadIndex(*this, "Selected");
  if (!UsesRowMarks()) return row == listIndex_;
  return rows_.Selected(row);
}

long ListControl::SelCount() const {
  long n = 0;
  for (long i = 0; i < ListCount(); ++i) n += Selected(i) ? 1 : 0;
  return n;
}

void ListControl::SetAllSelected(bool selected) {
  for (long i = 0; i < ListCount(); ++i) SetSelected(i, selected);
}

void ListControl::SetSelected(long row, bool selected) {
  if (!rows_.ValidRow(row)) BadIndex(*this, "Selected");
  if (selected && row != listIndex_) MoveTo(row, false);
  else if (!selected && row == listIndex_) MoveTo(-1, false);
}

long ListControl::ItemData(long row) const {
  if (!rows_.ValidRow(row)) BadIndex(*this, "ItemData");
  return rows_.ItemData(row);
}

void ListControl::SetItemData(long row, long data) {
  if (!rows_.ValidRow(row)) BadIndex(*this, "ItemData");
  rows_.SetItemData(row, data);
}

void ListControl::SetColumnCount(int n) {
  if (n < -1 || n > ListRows::kColumns) InvalidValue("ColumnCount");
  columnCount_ = n;
}

void ListControl::SetBoundColumn(int c) {
  if (c < 0 || c > ListRows::kColumns) InvalidValue("BoundColumn");
  boundColumn_ = c;
}

void ListControl::SetTextColumn(int c) {
  if (c < -1 || c > ListRows::kColumns) InvalidValue("TextColumn");
  textColumn_ = c;
}

void ListControl::SetStyle(int s) {
  if (s < 0 || s > 2) InvalidValue("Style");
  style_ = s;
}

void ListControl::SetMultiSelect(int m) {
  if (m < 0 || m > 2) InvalidValue("MultiSelect");
  multiSelect_ = m;
}

void ListControl::SetTopIndex(long t) {
  if (t < 0 || (t > 0 && t >= rows_.Count())) InvalidValue("TopIndex");
  topIndex_ = t;
}

Variant ListControl::BoundValueOf(long row) const {
  if (boundColumn_ == 0) return Variant::Long(row);
  return rows_.Cell(row, boundColumn_ - 1);
}

std::string ListControl::TextOf(long row) const {
  if (textColumn_ == 0) return std::to_string(row);
  long col = textColumn_ <= 0 ? 0 : textColumn_ - 1;
  return rows_.Cell(row, col).Text();
}

void ListControl::MoveTo(long row, bool byUser) {
  Variant old = GetValue();
  listIndex_ = row;
  if (!UsesRowMarks()) {
    for (long i = 0; i < rows_.Count(); ++i) rows_.SetSelected(i, i == row);
  }
  AfterMove(old, byUser);
}

void ListControl::UserSelect(long row) {
  if (!rows_.ValidRow(row)) return;
  if (ToggleOnSelect()) {
    rows_.SetSelected(row, !rows_.Selected(row));
    listIndex_ = row;
    Raise("Change");
    return;
  }
  if (row != listIndex_) MoveTo(row, true);
}

const MemberTable& ListControl::ListMembers() {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    AddValueMember(t);
    t.Method<ListControl>("AddItem", [](ListControl& c, Args& a) {
      ArgCount(a, 0, 2, "AddItem");
      Variant index = Arg(a, 1);
      c.AddItem(Arg(a, 0, Variant("")), index.IsEmpty() ? -1 : index.ToLong());
      return Variant();
    });
    t.Method<ListControl>("RemoveItem", [](ListControl& c, Args& a) {
      ArgCount(a, 1, 1, "RemoveItem");
      c.RemoveItem(a[0].ToLong());
      return Variant();
    });
    t.Method<ListControl>("Clear", [](ListControl& c, Args& a) {
      ArgCount(a, 0, 0, "Clear");
      c.Clear();
      return Variant();
    });
    t.IndexedProperty<ListControl>(
        "List",
        [](ListControl& c, Args& a) {
          ArgCount(a, 0, 2, "List");
          if (a.empty()) return c.ListArray();
          return c.List(a[0].ToLong(), Arg(a, 1, Variant(0)).ToLong());
        },
        [](ListControl& c, Args& a, const Variant& v) {
          ArgCount(a, 0, 2, "List");
          if (a.empty()) return c.SetListArray(v);
          c.SetList(a[0].ToLong(), Arg(a, 1, Variant(0)).ToLong(), v);
        });
    t.IndexedProperty<ListControl>(
        "Column",
        [](ListControl& c, Args& a) {
          ArgCount(a, 1, 2, "Column");
          // Column(c) alone reads the column of the current row.
          long row = a.size() > 1 ? a[1].ToLong() : c.ListIndex();
          return c.Column(a[0].ToLong(), row);
        },
        [](ListControl& c, Args& a, const Variant& v) {
          ArgCount(a, 1, 2, "Column");
          long row = a.size() > 1 ? a[1].ToLong() : c.ListIndex();
          c.SetColumn(a[0].ToLong(), row, v);
        });
    t.Property<ListControl>("ListCount", [](ListControl& c) { return Variant::Long(c.ListCount()); });
    t.Property<ListControl>("ListIndex", [](ListControl& c) { return Variant::Long(c.ListIndex()); },
                            [](ListControl& c, const Variant& v) {
                              c.SetListIndex(ToLongProperty(v, c, "ListIndex"));
                            });
    t.IndexedProperty<ListControl>(
        "Selected",
        [](ListControl& c, Args& a) {
          ArgCount(a, 1, 1, "Selected");
          return Variant(c.Selected(a[0].ToLong()));
        },
        [](ListControl& c, Args& a, const Variant& v) {
          ArgCount(a, 1, 1, "Selected");
          c.SetSelected(a[0].ToLong(), ToBoolProperty(v, c, "Selected"));
        });
    t.IndexedProperty<ListControl>(
        "ItemData",
        [](ListControl& c, Args& a) {
          ArgCount(a, 1, 1, "ItemData");
          return Variant::Long(c.ItemData(a[0].ToLong()));
        },
        [](ListControl& c, Args& a, const Variant& v) {
          ArgCount(a, 1, 1, "ItemData");
          c.SetItemData(a[0].ToLong(), ToLongProperty(v, c, "ItemData"));
        });
    t.Property<ListControl>("NewIndex", [](ListControl& c) { return Variant::Long(c.NewIndex()); });
    t.Property<ListControl>("ColumnCount", [](ListControl& c) { return Variant::Long(c.ColumnCount()); },
                            [](ListControl& c, const Variant& v) {
                              c.SetColumnCount(static_cast<int>(ToLongProperty(v, c, "ColumnCount")));
                            });
    t.Property<ListControl>("ColumnWidths", [](ListControl& c) { return Variant(c.ColumnWidths()); },
                            [](ListControl& c, const Variant& v) { c.SetColumnWidths(v.Text()); });
    t.Property<ListControl>("BoundColumn", [](ListControl& c) { return Variant::Long(c.BoundColumn()); },
                            [](ListControl& c, const Variant& v) {
                              c.SetBoundColumn(static_cast<int>(ToLongProperty(v, c, "BoundColumn")));
                            });
    t.Property<ListControl>("TextColumn", [](ListControl& c) { return Variant::Long(c.TextColumn()); },
                            [](ListControl& c, const Variant& v) {
                              c.SetTextColumn(static_cast<int>(ToLongProperty(v, c, "TextColumn")));
                            });
    auto styleGet = [](ListControl& c) { return Variant::Long(c.Style()); };
    auto styleLet = [](ListControl& c, const Variant& v) {
      c.SetStyle(static_cast<int>(ToLongProperty(v, c, "Style")));
    };
    t.Property<ListControl>("Style", styleGet, styleLet);
    t.Property<ListControl>("ListStyle", styleGet, styleLet);
    t.Property<ListControl>("Locked", [](ListControl& c) { return Variant(c.Locked()); },
                            [](ListControl& c, const Variant& v) { c.SetLocked(ToBoolProperty(v, c, "Locked")); });
    t.Property<ListControl>("MultiSelect", [](ListControl& c) { return Variant::Long(c.MultiSelect()); },
                            [](ListControl& c, const Variant& v) {
                              c.SetMultiSelect(static_cast<int>(ToLongProperty(v, c, "MultiSelect")));
                            });
    t.Property<ListControl>("Sorted", [](ListControl& c) { return Variant(c.Sorted()); },
                            [](ListControl& c, const Variant& v) { c.SetSorted(ToBoolProperty(v, c, "Sorted")); });
    t.Property<ListControl>("TopIndex", [](ListControl& c) { return Variant::Long(c.TopIndex()); },
                            [](ListControl& c, const Variant& v) { c.SetTopIndex(ToLongProperty(v, c, "TopIndex")); });
    t.Property<ListControl>("Text", [](ListControl& c) { return Variant(c.Text()); },
                            [](ListControl& c, const Variant& v) { c.SetText(v.Text()); });
    return t;
  }();
  return table;
}

// ----- ListBox ----------------------------------------------------------------------

const MemberTable& ListBox::Members() const { return ListMembers(); }

bool ListBox::HasCheckBoxes() const {
  return Style() == 1 && (GetDialect() == Dialect::WindowForm || MultiSelect() != 0);
}

Variant ListBox::GetValue() const {
  if (MultiSelect() != 0 || listIndex_ < 0) return Variant::Null();
  return BoundValueOf(listIndex_);
}

void ListBox::SetValue(const Variant& v) {
  if (v.IsNull()) return SetListIndex(-1);
  for (long r = 0; r < rows_.Count(); ++r) {
    if (VbEquals(BoundValueOf(r), v.Value(), true)) {
      if (r != listIndex_) MoveTo(r, false);
      return;
    }
  }
  InvalidValue("Value");
}

std::string ListBox::Text() const { return listIndex_ < 0 ? std::string() : TextOf(listIndex_); }

void ListBox::SetText(const std::string& text) {
  long row = rows_.Find(text);
  if (row < 0) InvalidValue("Text");
  if (row != listIndex_) MoveTo(row, false);
}

void ListBox::SetSelected(long row, bool selected) {
  if (!UsesRowMarks()) return ListControl::SetSelected(row, selected);
  if (!rows_.ValidRow(row)) ListControl::SetSelected(row, selected);  // raises 381
  if (rows_.Selected(row) == selected) return;
  rows_.SetSelected(row, selected);
  // VB's check-box list tells each tick by ItemCheck; Forms lists raise Change.
  if (GetDialect() == Dialect::WindowForm && Style() == 1) {
    Args a{Variant::Integer(row)};
    Raise("ItemCheck", a);
  } else {
    Raise("Change");
  }
}

void ListBox::Clear() {
  bool hadRow = listIndex_ >= 0;
  ListControl::Clear();
  if (hadRow) Raise("Change");
}

void ListBox::UserCheck(long row, bool checked) {
  if (!rows_.ValidRow(row)) return;
  SetSelected(row, checked);
  if (row != listIndex_) MoveTo(row, true);
  else Raise("Click");
}

void ListBox::UserDblClickRow(long row) {
  UserSelect(row);
  UserDblClick();
}

void ListBox::AfterMove(Variant, bool) {
  Raise("Change");
  if (listIndex_ >= 0) Raise("Click");
}

// ----- ComboBox -----------------------------------------------------------------------

const MemberTable& ComboBox::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(ListMembers());
    t.Method<ComboBox>("DropDown", [](ComboBox& c, Args& a) {
      ArgCount(a, 0, 0, "DropDown");
      c.UserDropDown();
      return Variant();
    });
    return t;
  }();
  return table;
}

Variant ComboBox::GetValue() const {
  if (listIndex_ >= 0) return BoundValueOf(listIndex_);
  if (text_.empty()) return Variant::Null();
  return Variant(text_);
}

void ComboBox::SetValue(const Variant& v) {
  if (v.IsNull()) return SetText("");
  if (BoundColumn() != 1) {
    for (long r = 0; r < rows_.Count(); ++r) {
      if (VbEquals(BoundValueOf(r), v.Value(), true)) {
        if (r != listIndex_) MoveTo(r, false);
        return;
      }
    }
  }
  SetText(v.Text());
}

void ComboBox::SetText(const std::string& text) {
  long row = text.empty() ? -1 : rows_.Find(text);
  if (row < 0 && !text.empty() && Style() == 2) InvalidValue("Text");
  long oldRow = listIndex_;
  bool textChanged = text != text_;
  text_ = text;
  listIndex_ = row;
  if (textChanged || row != oldRow) Raise("Change");
  if (row >= 0 && row != oldRow) Raise("Click");
}

void ComboBox::Clear() {
  ListControl::Clear();
  if (!text_.empty()) {
    text_.clear();
    Raise("Change");
  }
}

void ComboBox::AfterMove(Variant, bool) {
  text_ = listIndex_ >= 0 ? TextOf(listIndex_) : std::string();
  Raise("Change");
  if (listIndex_ >= 0) Raise("Click");
}

void ComboBox::ChangeText(std::string text, bool) {
  if (text == text_) return;
  text_ = std::move(text);
  // Typing that spells an entry makes it current without a Click: the
  // choice is not definite while the person types.
  listIndex_ = text_.empty() ? -1 : rows_.Find(text_);
  Raise("Change");
}

void ComboBox::OnCharacter(int code) {
  if (Style() == 2) {
    // A drop-down list takes no text: a letter moves to the next entry
    // beginning with it.
    if (code < 32) return;
    long row = rows_.FindPrefix(vb::ChrW(code), listIndex_);
    if (row >= 0 && row != listIndex_) MoveTo(row, true);
    return;
  }
  if (code == key::Back) {
    if (text_.empty()) return;
    std::string t = text_;
    // Drop the last UTF-8 character.
    std::size_t cut = t.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
    t.erase(cut);
    return ChangeText(std::move(t), true);
  }
  if (code < 32) return;
  ChangeText(text_ + vb::ChrW(code), true);
}

void ComboBox::OnKeyCode(int keyCode, int) {
  if (rows_.Count() == 0) return;
  if (keyCode == key::Down && listIndex_ + 1 < rows_.Count()) MoveTo(listIndex_ + 1, true);
  else if (keyCode == key::Up && listIndex_ > 0) MoveTo(listIndex_ - 1, true);
}

void ComboBox::UserDropDown() {
  dropped_ = true;
  Raise("DropButtonClick");
}

void ComboBox::UserPick(long row) {
  if (!dropped_) UserDropDown();
  dropped_ = false;
  if (rows_.ValidRow(row) && row != listIndex_) MoveTo(row, true);
}

}  // namespace qv::forms
