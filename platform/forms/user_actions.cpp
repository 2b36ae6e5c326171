/*
 * Turns one-line text commands into UserAction values and plays them on a window's controls the
 * way a person would, through the controls' User... methods. SplitCommandLine cuts a line into
 * words, ParseUserAction makes an action of them, and ApplyUserAction finds the control and hands
 * both to the helper for that kind of action. The helpers try the control's type with dynamic_cast
 * and look entries up by "#n" or by text. Results travel back as strings: an empty one means done,
 * anything else is the reason to show. Automation errors that a helper does not turn into a
 * refusal itself end up as text in ApplyUserAction. Describe goes the other way, from an action
 * back to a command line.
 */
#include "platform/forms/user_actions.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/form_text.h"
#include "platform/forms/grid.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/list_view.h"
#include "platform/forms/multipage.h"
#include "platform/forms/popup_menu.h"
#include "platform/forms/row_listing.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/tree_view.h"
#include "platform/forms/window_form.h"

namespace qv::forms {

namespace {

using Kind = UserAction::Kind;

// "#3" -> 3; anything else -> 0.
long Ordinal(const std::string& entry) {
  // Zero doubles as "not an ordinal", so callers can write if (long n = Ordinal(entry)). "#0", "#"
  // and "#2a" all give 0 and are then looked up as plain text.
  if (entry.size() < 2 || entry[0] != '#') return 0;
  long n = 0;
  for (std::size_t i = 1; i < entry.size(); ++i) {
    // The cast matters: isdigit is undefined for negative values, which a plain char may hold for
    // non-ASCII text.
    if (!std::isdigit(static_cast<unsigned char>(entry[i]))) return 0;
    n = n * 10 + (entry[i] - '0');
  }
  return n;
}

bool SameText(const std::string& a, const std::string& b) { return vb::FoldCase(a) == vb::FoldCase(b); }

// Doubles inner quotes so that SplitCommandLine reads the result back as one word: say "hi"
// becomes "say ""hi""". Describe depends on the two staying in step.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// A control by name; "name(i)" names member i of a control array.
ControlPtr FindByName(ControlHost& host, const std::string& name) {
  auto open = name.find('(');
  // For "txt(2)" open is 3 and the length 6, so base is "txt" and idx is one character, "2". The
  // index is compared as text, so "txt(02)" does not match member 2. A name of this shape that
  // finds no member ends the search; it is not tried as a caption.
  if (open != std::string::npos && name.back() == ')') {
    std::string base = name.substr(0, open);
    std::string idx = name.substr(open + 1, name.size() - open - 2);
    for (auto& c : host.Descendants()) {
      if (EqualsNoCase(c->Name(), base) && std::to_string(c->Index()) == idx) return c;
    }
    return nullptr;
  }
  // A control's name wins over a caption, so a button that happens to show another control's name
  // does not hide that control.
  if (auto named = host.FindControl(name)) return named;
  // A person names a button by what it says ("Done"): a shown control whose
  // caption, "&" markers left out, is the text.
  for (auto& c : host.Descendants()) {
    if (!Shows(*c) || !c->HasMember("Caption")) continue;
    const Variant caption = ValueOr([&] { return GetMember(Variant(ObjectPtr(c)), "Caption"); }, Variant());
    if (caption.IsString() && SameText(PopupMenu::PlainText(caption.Text()), name)) return c;
  }
  return nullptr;
}

// Gives the row counted from 0, or -1 when there is none: "#3" becomes row 2. An ordinal past the
// end is a miss and is not tried as text. Where rows share a text the first one wins, so a later
// duplicate can be reached only by its number.
long ListRow(const ListControl& list, const std::string& entry) {
  if (long n = Ordinal(entry)) return n <= list.ListCount() ? n - 1 : -1;
  for (long r = 0; r < list.ListCount(); ++r) {
    if (SameText(list.TextOf(r), entry) || SameText(list.Rows().Text(r), entry)) return r;
  }
  return -1;
}

std::shared_ptr<ListItem> ViewItem(ListView& view, const std::string& entry) {
  const auto& items = view.Items();
  if (long n = Ordinal(entry)) return n <= static_cast<long>(items.size()) ? items[static_cast<std::size_t>(n - 1)] : nullptr;
  for (auto& i : items) {
    if (SameText(i->Text(), entry) || SameText(i->Key(), entry)) return i;
  }
  // Sub-items are searched only after every item's own text and key has failed. An item called
  // "Open" is thus found before an earlier row that merely has "Open" in another column.
  for (auto& i : items) {
    for (auto& s : i->SubItems()) {
      if (SameText(s->Text(), entry)) return i;
    }
  }
  return nullptr;
}

// Tries the ways of naming a node in a fixed order: ordinal in display order, key, path of texts,
// plain text. A key therefore wins even when it contains "/", while an entry with "/" that is no
// key is read only as a path and never compared whole with a node's text.
std::shared_ptr<Node> TreeNode(TreeView& tree, const std::string& entry) {
  if (long n = Ordinal(entry)) {
    auto order = tree.DisplayOrder();
    return n <= static_cast<long>(order.size()) ? order[static_cast<std::size_t>(n - 1)] : nullptr;
  }
  if (auto byKey = tree.FindNode(entry)) return byKey;
  if (entry.find('/') != std::string::npos) {
    // Walks down one level per part, starting at the roots. For "a/b" it finds the root "a", then
    // looks for "b" among that node's children only. One part without a match fails the whole
    // path, and among siblings with equal texts the first is followed.
    const std::vector<std::shared_ptr<Node>>* level = &tree.Roots();
    std::shared_ptr<Node> found;
    for (const auto& part : vb::Split(entry, "/")) {
      found = nullptr;
      for (auto& n : *level) {
        if (SameText(n->Text(), part)) {
          found = n;
          break;
        }
      }
      if (!found) return nullptr;
      level = &found->ChildNodes();
    }
    return found;
  }
  for (auto& n : tree.DisplayOrder()) {
    if (SameText(n->Text(), entry)) return n;
  }
  return nullptr;
}

// Returns the page counted from 0, or -1. Hidden pages are counted and found too, so "#2" is the
// second page even when the first is hidden; Pick tests visibility afterwards.
long PageIndex(MultiPage& tabs, const std::string& entry) {
  if (long n = Ordinal(entry)) return n <= tabs.PageCount() ? n - 1 : -1;
  for (long i = 0; i < tabs.PageCount(); ++i) {
    auto p = tabs.PageAt(i);
    if (SameText(PopupMenu::PlainText(p->Caption()), entry) || SameText(p->Name(), entry)) return i;
  }
  return -1;
}

std::shared_ptr<Tab> StripTab(TabStrip& strip, const std::string& entry) {
  const auto& tabs = strip.Tabs();
  if (long n = Ordinal(entry)) return n <= static_cast<long>(tabs.size()) ? tabs[static_cast<std::size_t>(n - 1)] : nullptr;
  for (auto& t : tabs) {
    if (SameText(PopupMenu::PlainText(t->Caption()), entry) || SameText(t->Key(), entry)) return t;
  }
  return nullptr;
}

// Rows are counted from 1 here and 0 means none, unlike ListRow and ListingRow, which count from 0
// and return -1. Text is sought row by row over the visible columns, so a match is something the
// grid can show, and the topmost matching row wins.
long GridRow(Grid& grid, const std::string& entry) {
  if (long n = Ordinal(entry)) return n <= grid.RowCount() ? n : 0;
  for (long r = 1; r <= grid.RowCount(); ++r) {
    for (long c = 1; c <= grid.ColumnCount(); ++c) {
      if (!grid.ColumnAt(c)->Visible()) continue;
      if (SameText(grid.CellValue(r, c).Text(), entry)) return r;
    }
  }
  return 0;
}

// A listed row (from 0) by "#n" or by the text of one of its columns; -1
// when none.
long ListingRow(const RowListing& listing, const std::string& entry) {
  const auto rows = listing.ListingRows();
  if (long n = Ordinal(entry)) return n <= static_cast<long>(rows.size()) ? n - 1 : -1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (const std::string& text : rows[r]) {
      if (SameText(text, entry)) return static_cast<long>(r);
    }
  }
  return -1;
}

std::string NoEntry(const std::string& control, const std::string& entry) {
  return control + " has no entry " + Quote(entry);
}

// Declared early because Pick passes tree views on to NodeAction, which is defined further down.
std::string NodeAction(Control& c, const UserAction& a);

std::string NotTaken(const std::string& control, const std::string& typed, const std::string& shown) {
  return control + " did not take " + Quote(typed) + ": the form refused the keys typed (it shows " + Quote(shown) +
         "; it is filled by the form or by code)";
}

// A person clicks into a control before typing or choosing.
void Focus(Control& c) {
  if (c.Host() && c.Interactive()) c.SetFocus();
}

// Puts text into a text box, combo box or date picker. With replace the old content is removed
// first; without it the text is typed into what is there. A date picker takes a whole date, so
// replace makes no difference to it.
std::string Fill(Control& c, const UserAction& a, bool replace) {
  if (auto text = dynamic_cast<TextBox*>(&c)) {
    if (text->Locked()) return a.control + " is locked";
    Focus(c);
    // Replacing is what UserReplaceText does: the box emptied (Delete),
    // then the text typed.
    if (replace && !text->Text().empty()) text->UserKey(key::Delete);
    // Read after the emptying, so the comparison below judges the typing alone. If it were read
    // earlier, replacing "Acme" with "Acme" would look like a refusal.
    const std::string before = text->Text();
    text->UserType(a.text);
    // A form may refuse the keys typed (a box only the form or code fills):
    // what was not taken is not reported done. A form may also rewrite what
    // was typed; only a box the typing left as it was counts as refused.
    if (text->Text() == before && !a.text.empty()) {
      return NotTaken(a.control, a.text, text->Text());
    }
    return {};
  }
  if (auto combo = dynamic_cast<ComboBox*>(&c)) {
    if (combo->Locked()) return a.control + " is locked";
    if (combo->Style() == 2) return a.control + " is a drop-down list: pick an entry";
    Focus(c);
    if (replace) {
      // The number of Back keys is fixed from the starting text and not read again. A combo box
      // that ignores the key therefore cannot keep the loop running.
      for (long n = vb::Len(combo->Text()); n > 0; --n) combo->UserKey(key::Back, 0, key::Back);
    }
    const std::string before = combo->Text();
    combo->UserType(a.text);
    // Unchanged text counts as refused only if it also differs from the text expected. Typing "x"
    // after "Acme" expects "Acmex", so a box still showing "Acme" refused it. Filling "Acme" where
    // "Acme" remained is fine, and so is typing nothing.
    if (combo->Text() == before && before != (replace ? a.text : before + a.text)) {
      return NotTaken(a.control, a.text, combo->Text());
    }
    return {};
  }
  if (auto picker = dynamic_cast<DTPicker*>(&c)) {
    Date d;
    // The date is parsed before the control is touched, so text that is no date leaves the picker
    // as it was.
    if (!vb::ParseDate(a.text, d)) return Quote(a.text) + " is no date";
    try {
      picker->UserPickDate(d);
    } catch (const AutomationError& e) {
      return a.control + " refused the date: " + e.Description();
    }
    return {};
  }
  return a.control + " takes no text";
}

std::string Tick(Control& c, const UserAction& a) {
  if (auto box = dynamic_cast<CheckBox*>(&c)) {
    if (box->Locked()) return a.control + " is locked";
    CheckBox::State wanted = a.flag ? CheckBox::State::Checked : CheckBox::State::Unchecked;
    // A click may not lead straight to the wanted state, so the state is read again after each
    // one. Three clicks are the limit, which ends the loop even if the form keeps setting the box
    // back. A box already in the wanted state gets no click at all.
    for (int i = 0; i < 3 && box->GetState() != wanted; ++i) box->UserClick();
    return box->GetState() == wanted ? std::string() : a.control + " did not take the state";
  }
  if (auto option = dynamic_cast<OptionButton*>(&c)) {
    // Clicking an option button can only choose it, so there is no click that would carry out an
    // untick.
    if (!a.flag) return a.control + " is cleared by choosing another option";
    option->UserClick();
    return {};
  }
  return a.control + " has no box to tick";
}

// Chooses an entry in whatever kind of control holds entries. ListControl comes first and covers
// combo boxes too, which are then told apart by a second cast because they are dropped down and
// picked from differently.
std::string Pick(Control& c, const UserAction& a) {
  if (auto list = dynamic_cast<ListControl*>(&c)) {
    if (list->Locked()) return a.control + " is locked";
    auto combo = dynamic_cast<ComboBox*>(list);
    // A person drops a combo box's list down before choosing from it, and
    // many a list is filled only then.
    if (combo && !combo->DroppedDown()) {
      Focus(c);
      combo->UserDropDown();
    }
    // The row is looked up only now, after the drop-down, because opening the list may have filled
    // or reordered it. A row number worked out earlier could point at another entry or at none.
    long row = ListRow(*list, a.entry);
    if (row < 0) return NoEntry(a.control, a.entry);
    Focus(c);
    if (combo) combo->UserPick(row);
    else list->UserSelect(row);
    return {};
  }
  if (auto tabs = dynamic_cast<MultiPage*>(&c)) {
    long i = PageIndex(*tabs, a.entry);
    if (i < 0 || !tabs->PageAt(i)->Visible()) return NoEntry(a.control, a.entry);
    tabs->UserSelectPage(i);
    return {};
  }
  if (auto strip = dynamic_cast<TabStrip*>(&c)) {
    auto tab = StripTab(*strip, a.entry);
    if (!tab) return NoEntry(a.control, a.entry);
    strip->UserSelectTab(tab);
    return {};
  }
  if (auto view = dynamic_cast<ListView*>(&c)) {
    auto item = ViewItem(*view, a.entry);
    if (!item) return NoEntry(a.control, a.entry);
    view->UserClickItem(item);
    return {};
  }
  if (auto grid = dynamic_cast<Grid*>(&c)) {
    long row = GridRow(*grid, a.entry);
    if (row == 0) return NoEntry(a.control, a.entry);
    grid->UserSelectRow(row);
    return {};
  }
  if (dynamic_cast<TreeView*>(&c)) {
    // The action is const, so a copy carries the changed kind. NodeAction reads the kind to tell a
    // click from expanding or collapsing.
    UserAction node = a;
    node.kind = Kind::Node;
    return NodeAction(c, node);
  }
  if (dynamic_cast<DTPicker*>(&c)) {
    // For a date picker the entry is the date itself. It moves into text, where Fill looks for it.
    UserAction fill = a;
    fill.text = a.entry;
    return Fill(c, fill, true);
  }
  if (auto listing = dynamic_cast<RowListing*>(&c)) {
    // A list of items (a view control): the row a person clicks is selected.
    const long row = ListingRow(*listing, a.entry);
    if (row < 0) return NoEntry(a.control, a.entry);
    listing->UserSelectRows({row});
    return {};
  }
  return a.control + " has no entries to pick";
}

// The list a bare number chooses from: the focused one, else the only list a
// person sees; a person who sees several names one.
bool IsEntryList(const Control& c) {
  // Only list controls, combo boxes among them, and list views answer to a bare number. Grids,
  // trees and tabs have to be named.
  return dynamic_cast<const ListControl*>(&c) != nullptr || dynamic_cast<const ListView*>(&c) != nullptr;
}

// Settles which list an action without a control means, then lets Pick do the work. The focused
// list counts only while it shows and is interactive; otherwise there must be exactly one
// candidate, because guessing between several could change the wrong one.
std::string PickFromTheList(ControlHost& host, const UserAction& a) {
  ControlPtr chosen;
  ControlPtr focused = host.Root().FocusedControl();
  if (focused && IsEntryList(*focused) && Shows(*focused) && focused->Interactive()) {
    chosen = focused;
  } else {
    std::vector<ControlPtr> lists;
    for (auto& c : host.Descendants()) {
      if (IsEntryList(*c) && Shows(*c) && c->Interactive()) lists.push_back(c);
    }
    if (lists.empty()) return "no list here to choose entry " + a.entry.substr(1) + " from";
    if (lists.size() > 1) {
      std::string names;
      for (std::size_t i = 0; i < lists.size(); ++i) names += (i ? ", " : "") + lists[i]->Name();
      // The answer tells the person what to type next, for example: which list? 2 show here (lstA,
      // lstB): pick <list> #2.
      return "which list? " + std::to_string(lists.size()) + " show here (" + names + "): pick <list> " + a.entry;
    }
    chosen = lists.front();
  }
  // The copy carries the chosen list's name so that Pick's messages can say which list they speak
  // of; the original control is empty.
  UserAction named = a;
  named.control = chosen->Name();
  return Pick(*chosen, named);
}

std::string CheckEntry(Control& c, const UserAction& a) {
  if (auto list = dynamic_cast<ListBox*>(&c)) {
    if (!list->HasCheckBoxes()) return a.control + " has no check boxes";
    if (list->Locked()) return a.control + " is locked";
    long row = ListRow(*list, a.entry);
    if (row < 0) return NoEntry(a.control, a.entry);
    list->UserCheck(row, a.flag);
    return {};
  }
  if (auto view = dynamic_cast<ListView*>(&c)) {
    auto item = ViewItem(*view, a.entry);
    if (!item) return NoEntry(a.control, a.entry);
    view->UserCheckItem(item, a.flag);
    return {};
  }
  return a.control + " has no check boxes";
}

// Clicks or double-clicks one entry. Controls without a branch of their own here, such as combo
// boxes and tabs, go to Pick, where a double click chooses the entry just as a single one does.
std::string ClickEntry(Control& c, const UserAction& a, bool dbl) {
  if (auto list = dynamic_cast<ListBox*>(&c)) {
    long row = ListRow(*list, a.entry);
    if (row < 0) return NoEntry(a.control, a.entry);
    if (dbl) list->UserDblClickRow(row);
    else list->UserSelect(row);
    return {};
  }
  if (auto view = dynamic_cast<ListView*>(&c)) {
    auto item = ViewItem(*view, a.entry);
    if (!item) return NoEntry(a.control, a.entry);
    if (dbl) view->UserDblClickItem(item);
    else view->UserClickItem(item);
    return {};
  }
  if (auto tree = dynamic_cast<TreeView*>(&c)) {
    auto node = TreeNode(*tree, a.entry);
    if (!node) return NoEntry(a.control, a.entry);
    tree->UserClickNode(node);
    // UserDblClick takes no node, so the click before it has to come first to settle which node is
    // meant. The grid branch below keeps the same order with its row.
    if (dbl) tree->UserDblClick();
    return {};
  }
  if (auto grid = dynamic_cast<Grid*>(&c)) {
    long row = GridRow(*grid, a.entry);
    if (row == 0) return NoEntry(a.control, a.entry);
    grid->UserSelectRow(row);
    if (dbl) grid->UserDblClick();
    return {};
  }
  return Pick(c, a);
}

std::string NodeAction(Control& c, const UserAction& a) {
  auto tree = dynamic_cast<TreeView*>(&c);
  if (!tree) return a.control + " is no tree";
  auto node = TreeNode(*tree, a.entry);
  if (!node) return NoEntry(a.control, a.entry);
  // Only Expand reads the flag, and it leaves the node's ancestors alone. Other kinds arriving
  // here end in a click on the node.
  if (a.kind == Kind::Expand) {
    if (node->ChildNodes().empty()) return "node " + Quote(node->Text()) + " has nothing to expand";
    if (a.flag) tree->UserExpand(node);
    else tree->UserCollapse(node);
    return {};
  }
  // A person can only click a node that shows: open what hides it, from the top.
  std::vector<std::shared_ptr<Node>> hidden;
  // The walk goes upwards, so the closed ancestors are collected nearest first. For "a/b/c" with
  // both parents closed, hidden holds b, then a; going through it in reverse opens a before b.
  for (auto p = node->ParentNode(); p; p = p->ParentNode()) {
    if (!p->Expanded()) hidden.push_back(p);
  }
  for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) tree->UserExpand(*it);
  tree->UserClickNode(node);
  return {};
}

std::string ColumnClick(Control& c, const UserAction& a) {
  auto view = dynamic_cast<ListView*>(&c);
  if (!view) return a.control + " has no column headers";
  const auto& cols = view->Columns();
  std::shared_ptr<ColumnHeader> header;
  if (long n = Ordinal(a.entry)) {
    // An ordinal beyond the last column leaves header null, which the check below reports as a
    // missing entry.
    if (n <= static_cast<long>(cols.size())) header = cols[static_cast<std::size_t>(n - 1)];
  } else {
    for (auto& h : cols) {
      if (SameText(h->Text(), a.entry) || SameText(h->Key(), a.entry)) {
        header = h;
        break;
      }
    }
  }
  if (!header) return NoEntry(a.control, a.entry);
  view->UserColumnClick(header);
  return {};
}

// The row may be named by "#n" or by the text of a visible cell, whereas the column is just a
// number from 1. The grid has the last word: a false from UserEditCell becomes the refusal.
std::string EditCell(Control& c, const UserAction& a) {
  auto grid = dynamic_cast<Grid*>(&c);
  if (!grid) return a.control + " is no grid";
  long row = GridRow(*grid, a.entry);
  if (row == 0) return NoEntry(a.control, a.entry);
  if (!grid->UserEditCell(row, a.column, Variant(a.text))) return a.control + " refused the edit";
  return {};
}

// Looks up and checks its control itself, since an empty control is legal here and means the
// window as a whole. That is why ApplyUserAction calls it before its own lookup.
std::string PressKey(ControlHost& host, WindowForm* form, const UserAction& a) {
  int code = KeyCodeFromName(a.text);
  if (code == 0) return "no key named " + Quote(a.text);
  if (a.control.empty()) {
    if (!form) return "no window to press " + a.text + " in";
    form->UserPressKey(code);
    return {};
  }
  ControlPtr c = FindByName(host, a.control);
  if (!c) return "no control " + a.control;
  if (!c->Interactive()) return a.control + " is disabled or hidden";
  Focus(*c);
  // These two keys go to the window even when a control is named, after the focus has moved there.
  // Without a form, as on a form page, they reach the control like other keys.
  if (form && (code == key::Escape || code == key::Return)) {
    form->UserPressKey(code);
    return {};
  }
  // Back, Tab, Return and Space also count as typed characters and pass their key code as the
  // character. Keys such as Delete and the arrows type nothing and pass -1.
  int character = (code == key::Back || code == key::Tab || code == key::Return || code == key::Space) ? code : -1;
  c->UserKey(code, 0, character);
  return {};
}

}  // namespace

int KeyCodeFromName(const std::string& name) {
  // Built once, on the first call. The names must be in lower case here, because the name looked
  // up is lowered first. As 0 means unknown, no key in the table may have that code.
  static const std::map<std::string, int> keys = {
      {"enter", key::Return}, {"return", key::Return}, {"esc", key::Escape},   {"escape", key::Escape},
      {"tab", key::Tab},      {"delete", key::Delete}, {"del", key::Delete},   {"backspace", key::Back},
      {"up", key::Up},        {"down", key::Down},     {"left", key::Left},    {"right", key::Right},
      {"home", key::Home},    {"end", key::End},       {"space", key::Space},  {"f1", key::F1},
      {"pageup", key::PageUp}, {"pagedown", key::PageDown}};
  auto it = keys.find(LowerAscii(name));
  return it == keys.end() ? 0 : it->second;
}

// Each line must match what ParseUserAction accepts, so a changed verb or word order has to change
// in both. Custom is the exception: it has no command, and its text is only for reading.
std::string UserAction::Describe() const {
  switch (kind) {
    case Kind::Fill: return "fill " + control + " " + Quote(text);
    case Kind::Type: return "type " + control + " " + Quote(text);
    case Kind::Tick: return std::string(flag ? "tick " : "untick ") + control;
    case Kind::Pick:
      // A pick without a control is written as a bare number, "#3" as "3", because that is the
      // form the parser turns into such a pick.
      if (control.empty() && Ordinal(entry) > 0) return entry.substr(1);
      return "pick " + control + " " + Quote(entry);
    case Kind::Check: return std::string(flag ? "check " : "uncheck ") + control + " " + Quote(entry);
    case Kind::Click: return "click " + control + (entry.empty() ? "" : " " + Quote(entry));
    case Kind::DblClick: return "dblclick " + control + (entry.empty() ? "" : " " + Quote(entry));
    case Kind::RightClick: return "rightclick " + control;
    case Kind::Node: return "node " + control + " " + Quote(entry);
    case Kind::Expand: return std::string(flag ? "expand " : "collapse ") + control + " " + Quote(entry);
    case Kind::Column: return "column " + control + " " + Quote(entry);
    case Kind::Edit: return "edit " + control + " " + Quote(entry) + " " + std::to_string(column) + " " + Quote(text);
    // The "-" holds the place of the empty control, and the parser turns it back into an empty
    // name.
    case Kind::Key: return "key " + (control.empty() ? std::string("-") : control) + " " + text;
    case Kind::Close: return "close";
    case Kind::Custom: return "(a step of the test)";
  }
  return {};
}

ControlPtr FindActionControl(ControlHost& host, const std::string& name) { return FindByName(host, name); }

// Works in two stages. The first switch handles the kinds that may have no control: Close, Custom,
// Key and a Pick without a name. The rest need a control that exists and is interactive, so the
// helpers called by the second switch can rely on both.
std::string ApplyUserAction(ControlHost& host, WindowForm* form, const UserAction& a) {
  try {
    switch (a.kind) {
      case Kind::Close:
        if (!form) return "no window to close";
        // A false from UserClose is not enough to report failure: if the form is no longer loaded,
        // the window is gone and the action counts as done.
        if (!form->UserClose() && form->Loaded()) return "the window did not close";
        return {};
      case Kind::Custom:
        if (!form) return "no window for the step";
        // custom must hold a function for this kind. The parser makes no Custom actions, so they
        // come from code that sets it.
        a.custom(*form);
        return {};
      case Kind::Key: return PressKey(host, form, a);
      case Kind::Pick:
        if (a.control.empty()) return PickFromTheList(host, a);
        break;
      default: break;
    }
    ControlPtr c = FindByName(host, a.control);
    if (!c) return "no control " + a.control;
    if (!c->Interactive()) return a.control + " is disabled or hidden";
    switch (a.kind) {
      case Kind::Fill: return Fill(*c, a, true);
      case Kind::Type: return Fill(*c, a, false);
      case Kind::Tick: return Tick(*c, a);
      case Kind::Pick: return Pick(*c, a);
      case Kind::Check: return CheckEntry(*c, a);
      case Kind::Click:
        if (!a.entry.empty()) return ClickEntry(*c, a, false);
        c->UserClick();
        return {};
      case Kind::DblClick:
        if (!a.entry.empty()) return ClickEntry(*c, a, true);
        c->UserDblClick();
        return {};
      case Kind::RightClick:
        // Press and release are both sent, in that order, so a handler on either one runs as it
        // would for a real click.
        c->UserMouseDown(mouse::Right, 0, 0, 0);
        c->UserMouseUp(mouse::Right, 0, 0, 0);
        return {};
      case Kind::Node:
      case Kind::Expand: return NodeAction(*c, a);
      case Kind::Column: return ColumnClick(*c, a);
      case Kind::Edit: return EditCell(*c, a);
      // Close, Custom and Key have already returned above and the other kinds have a case here, so
      // only a value outside the enum gets this far.
      default: return "unknown action";
    }
  } catch (const AutomationError& e) {
    // An error a handler raised reaches the person as the program's failure.
    return "the program failed: " + std::to_string(e.Number()) + " " + e.Description();
  }
}

// Goes through the line once, in or out of quotes. Quotes may begin in the middle of a word, so
// ab"c d" is the single word abc d. A backslash is an ordinary character, which lets Windows paths
// stand as they are, and an unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inQuotes = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (inQuotes) {
      if (ch == '"') {
        // A doubled quote stands for one quote character, and the extra step of i skips its second
        // half. Otherwise that half would close the word: "a""b" gives a"b.
        if (i + 1 < line.size() && line[i + 1] == '"') {
          word += '"';
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        word += ch;
      }
    } else if (ch == '"') {
      inQuotes = true;
      // Remembers that the word had quotes, so that an empty one still counts. Without it, fill
      // txtName "" would yield two words and a box could not be filled with nothing.
      any = true;
    } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      if (any || !word.empty()) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += ch;
    }
  }
  if (any || !word.empty()) words.push_back(word);
  return words;
}

// Builds the action in a local and moves it out only on success, so the caller's action is
// unchanged when false is returned. The verb may be in any case; the other words are kept as
// typed.
bool ParseUserAction(const std::string& line, UserAction& action, std::string& error) {
  auto w = SplitCommandLine(line);
  if (w.empty()) {
    error = "an empty line";
    return false;
  }
  std::string verb = LowerAscii(w[0]);
  // The count includes the verb itself, so fill needs 3 words. A text with blanks must be quoted,
  // or it splits into too many.
  auto need = [&](std::size_t n, const char* usage) {
    if (w.size() == n) return true;
    error = std::string("usage: ") + usage;
    return false;
  };
  UserAction a;
  // A bare number chooses entry N of the list in front, as the session
  // answers a box by its button's number.
  if (w.size() == 1 && !w[0].empty() && w[0].size() < 10 &&
      std::all_of(w[0].begin(), w[0].end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); })) {
    // At most nine digits get here, so the value fits even a 32-bit long. "0" and "000" are turned
    // away because entries start at 1.
    if (Ordinal("#" + w[0]) < 1) {
      error = "entries are counted from 1";
      return false;
    }
    a.kind = Kind::Pick;
    // The control stays empty, which is what makes ApplyUserAction send the pick to
    // PickFromTheList.
    a.entry = "#" + w[0];
    action = std::move(a);
    return true;
  }
  if (verb == "fill" || verb == "type") {
    if (!need(3, "fill <control> <text>")) return false;
    a.kind = verb == "fill" ? Kind::Fill : Kind::Type;
    a.control = w[1];
    a.text = w[2];
  } else if (verb == "tick" || verb == "untick") {
    if (!need(2, "tick <control>")) return false;
    a.kind = Kind::Tick;
    a.control = w[1];
    a.flag = verb == "tick";
  } else if (verb == "pick" || verb == "node" || verb == "column") {
    if (!need(3, "pick <control> <entry or #n>")) return false;
    a.kind = verb == "pick" ? Kind::Pick : verb == "node" ? Kind::Node : Kind::Column;
    a.control = w[1];
    a.entry = w[2];
  } else if (verb == "check" || verb == "uncheck") {
    if (!need(3, "check <control> <entry>")) return false;
    a.kind = Kind::Check;
    a.control = w[1];
    a.entry = w[2];
    a.flag = verb == "check";
  } else if (verb == "click" || verb == "dblclick") {
    if (w.size() != 2 && w.size() != 3) {
      error = "usage: click <control> [entry]";
      return false;
    }
    a.kind = verb == "click" ? Kind::Click : Kind::DblClick;
    a.control = w[1];
    if (w.size() == 3) a.entry = w[2];
  } else if (verb == "rightclick") {
    if (!need(2, "rightclick <control>")) return false;
    a.kind = Kind::RightClick;
    a.control = w[1];
  } else if (verb == "expand" || verb == "collapse") {
    if (!need(3, "expand <tree> <node>")) return false;
    a.kind = Kind::Expand;
    a.control = w[1];
    a.entry = w[2];
    a.flag = verb == "expand";
  } else if (verb == "edit") {
    if (!need(5, "edit <grid> <row> <column number> <text>")) return false;
    a.kind = Kind::Edit;
    a.control = w[1];
    a.entry = w[2];
    double col = 0;
    if (!vb::ParseNumber(w[3], col) || col < 1) {
      error = "the column is a number from 1";
      return false;
    }
    // The cast cuts off a fraction, so "2.7" means column 2. The check above has already refused
    // values below 1.
    a.column = static_cast<long>(col);
    a.text = w[4];
  } else if (verb == "key") {
    if (w.size() == 2) {
      a.text = w[1];
    } else if (w.size() == 3) {
      a.control = w[1] == "-" ? std::string() : w[1];
      a.text = w[2];
    } else {
      error = "usage: key [control|-] <Enter|Esc|Tab|...>";
      return false;
    }
    a.kind = Kind::Key;
    // A wrong key name is reported when the line is read, before anything is pressed. PressKey
    // checks again for actions that code has built without this parser.
    if (KeyCodeFromName(a.text) == 0) {
      error = "no key named \"" + a.text + "\"";
      return false;
    }
  } else if (verb == "close") {
    a.kind = Kind::Close;
  } else {
    error = "unknown command \"" + w[0] + "\" (help lists the commands)";
    return false;
  }
  action = std::move(a);
  return true;
}

// Has to run before ParseUserAction, since SplitCommandLine knows no comments and would count
// their words. Blanks at the start of the line are kept; the splitter skips them.
std::string WithoutComment(const std::string& line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return {};
  bool quoted = false;
  std::size_t end = line.size();
  for (std::size_t i = first; i < line.size(); ++i) {
    const char c = line[i];
    // A doubled quote inside quotes flips this twice and so leaves it unchanged, which agrees with
    // how SplitCommandLine reads it.
    if (c == '"') quoted = !quoted;
    if (quoted || c != '#') continue;
    // Looking one character back is within the line: the character at first is not "#", so a "#"
    // found here stands after it.
    const bool startsWord = line[i - 1] == ' ' || line[i - 1] == '\t';
    const bool endsWord = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t';
    if (startsWord && endsWord) {
      end = i;
      break;
    }
  }
  // Searches backwards from just before the comment. In "click cmdNext  # on" the "#" is at 15,
  // the last character that is no blank is at 12, and the first 13 characters remain.
  end = line.find_last_not_of(" \t", end == 0 ? 0 : end - 1);
  return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// Keep this in step with the verbs in ParseUserAction. "show" and "help" are listed too, but the
// parser answers them as unknown commands, so a caller that prints this text must handle those two
// before parsing.
std::string UserActionHelp() {
  return "fill <control> <text>      replace the text of a box\n"
         "type <control> <text>      type at the end of the text\n"
         "tick|untick <control>      set or clear a check box; tick an option\n"
         "pick <control> <entry>     choose a list row, tab, page, item or grid row\n"
         "check|uncheck <list> <entry>  tick or clear the box of a row\n"
         "click <control> [entry]    click a control (or an entry of it)\n"
         "dblclick <control> [entry] double-click\n"
         "rightclick <control>       click with the right button\n"
         "node <tree> <node>         click a tree node (by key, text or a/b/c)\n"
         "expand|collapse <tree> <node>\n"
         "column <listview> <header> click a column header\n"
         "edit <grid> <row> <col> <text>  edit a grid cell\n"
         "key [control|-] <key>      press Enter, Esc, Tab, Delete, Up, Down ...\n"
         "close                      the window's close box\n"
         "N                          choose entry N of the focused list, or of the only\n"
         "                           list shown (as pick <list> #N)\n"
         "show                       print the window again\n"
         "help                       this list\n"
         "Entries are named by their text or by #n (the n-th, from 1).\n";
}

}  // namespace qv::forms
