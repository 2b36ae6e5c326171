#include "platform/forms/form_text.h"

#include <functional>
#include <sstream>

#include "platform/automation/vbruntime.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/grid.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/list_view.h"
#include "platform/forms/multipage.h"
#include "platform/forms/popup_menu.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/tree_view.h"
#include "platform/forms/window_form.h"

namespace qv::forms {

namespace {

std::string Q(const std::string& s) { return "\"" + s + "\""; }

std::string Num(double d) { return vb::NumberToString(d); }

void Rows(std::ostringstream& out, const ListControl& list, bool checks) {
  for (long r = 0; r < list.ListCount(); ++r) {
    out << "\n    #" << (r + 1) << (r == list.ListIndex() ? " > " : "   ");
    if (checks) out << (list.Rows().Selected(r) ? "[x] " : "[ ] ");
    else if (list.MultiSelect() != 0 && list.Rows().Selected(r)) out << "* ";
    out << list.TextOf(r);
  }
}

void TreeLines(std::ostringstream& out, const std::vector<std::shared_ptr<Node>>& level, const TreeView& tree,
               int depth) {
  for (auto& n : level) {
    out << "\n    " << std::string(static_cast<std::size_t>(depth) * 2, ' ')
        << (n->ChildNodes().empty() ? "  " : n->Expanded() ? "- " : "+ ")
        << (tree.SelectedItem() == n ? "> " : "") << n->Text();
    if (n->Expanded()) TreeLines(out, n->ChildNodes(), tree, depth + 1);
  }
}

}  // namespace

bool Shows(const Control& control) {
  if (!control.Visible()) return false;
  ObjectPtr parent = control.Parent();
  if (!parent) return true;
  if (auto frame = std::dynamic_pointer_cast<Frame>(parent)) return Shows(*frame);
  if (auto page = std::dynamic_pointer_cast<Page>(parent)) {
    auto owner = page->Owner();
    return owner && page->Visible() && owner->SelectedPage() == page && Shows(*owner);
  }
  return true;
}

static void Body(Control& c, std::ostringstream& out) {
  if (auto x = dynamic_cast<Label*>(&c)) {
    out << " label: " << Q(x->Caption());
    return;
  }
  if (auto x = dynamic_cast<TextBox*>(&c)) {
    out << " text: " << Q(x->Text()) << (x->Locked() ? " (locked)" : "");
    return;
  }
  if (auto x = dynamic_cast<CommandButton*>(&c)) {
    out << " button: " << Q(x->Caption()) << (x->IsDefault() ? " (default)" : "") << (x->IsCancel() ? " (cancel)" : "");
    return;
  }
  if (auto x = dynamic_cast<CheckBox*>(&c)) {
    const char* mark = x->GetState() == CheckBox::State::Checked ? "[x]" : x->GetState() == CheckBox::State::Grey ? "[-]" : "[ ]";
    out << " check: " << mark << " " << Q(x->Caption());
    return;
  }
  if (auto x = dynamic_cast<OptionButton*>(&c)) {
    out << " option: " << (x->Checked() ? "(o)" : "( )") << " " << Q(x->Caption());
    return;
  }
  if (auto x = dynamic_cast<Frame*>(&c)) {
    out << " frame: " << Q(x->Caption());
    return;
  }
  if (dynamic_cast<Image*>(&c)) {
    out << " image";
    return;
  }
  if (auto x = dynamic_cast<ComboBox*>(&c)) {
    out << " combo: " << Q(x->Text()) << (x->Locked() ? " (locked)" : "");
    Rows(out, *x, false);
    return;
  }
  if (auto x = dynamic_cast<ListBox*>(&c)) {
    out << " list:" << (x->Locked() ? " (locked)" : "");
    Rows(out, *x, x->HasCheckBoxes());
    return;
  }
  if (auto x = dynamic_cast<MultiPage*>(&c)) {
    out << " tabs:";
    for (long i = 0; i < x->PageCount(); ++i) {
      auto p = x->PageAt(i);
      if (!p->Visible()) continue;
      out << " " << (i == x->Value() ? "[" + p->Caption() + "]" : p->Caption());
    }
    return;
  }
  if (auto x = dynamic_cast<TabStrip*>(&c)) {
    out << " tabs:";
    for (auto& t : x->Tabs()) out << " " << (t->Selected() ? "[" + t->Caption() + "]" : t->Caption());
    return;
  }
  if (auto x = dynamic_cast<ListView*>(&c)) {
    out << " listview:";
    std::string header;
    for (auto& h : x->Columns()) header += (header.empty() ? "" : " | ") + h->Text();
    if (!header.empty()) out << " columns " << header;
    long n = 1;
    for (auto& item : x->Items()) {
      out << "\n    #" << n++ << (item->Selected() ? " > " : "   ");
      if (x->Checkboxes()) out << (item->Checked() ? "[x] " : "[ ] ");
      out << item->Text();
      for (auto& s : item->SubItems()) out << " | " << s->Text();
    }
    return;
  }
  if (auto x = dynamic_cast<TreeView*>(&c)) {
    out << " tree:";
    TreeLines(out, x->Roots(), *x, 0);
    return;
  }
  if (auto x = dynamic_cast<ProgressBar*>(&c)) {
    out << " progress: " << Num(x->Value()) << " of " << Num(x->Min()) << ".." << Num(x->Max());
    return;
  }
  if (auto x = dynamic_cast<StatusBar*>(&c)) {
    out << " status: " << Q(x->Shown());
    return;
  }
  if (auto x = dynamic_cast<DTPicker*>(&c)) {
    out << " date: " << (x->GetValue().IsNull() ? std::string("(none)") : vb::DateToString(x->GetValue().ToDate()));
    return;
  }
  if (auto x = dynamic_cast<Grid*>(&c)) {
    out << " grid:";
    std::string header;
    for (auto& col : x->Columns()) {
      if (col->Visible()) header += (header.empty() ? "" : " | ") + col->Caption();
    }
    out << " columns " << header;
    for (long r = 1; r <= x->RowCount(); ++r) {
      out << "\n    #" << r << (r == x->Row() ? " > " : "   ");
      bool first = true;
      for (long k = 1; k <= x->ColumnCount(); ++k) {
        if (!x->ColumnAt(k)->Visible()) continue;
        out << (first ? "" : " | ") << x->CellValue(r, k).Text();
        first = false;
      }
    }
    return;
  }
  if (auto x = dynamic_cast<FlexGrid*>(&c)) {
    // Row 0 is the fixed header row; a column made 0 wide is hidden.
    auto shown = [x](long col) { return x->ColWidth(col) != 0; };
    auto line = [&](long r) {
      bool first = true;
      for (long k = 0; k < x->Cols(); ++k) {
        if (!shown(k)) continue;
        out << (first ? "" : " | ") << x->TextMatrix(r, k);
        first = false;
      }
    };
    out << " grid:";
    if (x->Rows() > 0) {
      out << " columns ";
      line(0);
    }
    for (long r = 1; r < x->Rows(); ++r) {
      out << "\n    #" << r << (r == x->Row() ? " > " : "   ");
      line(r);
    }
    return;
  }
  out << " " << c.TypeName();
}

namespace {

// One stream for the whole description: a window is described at every
// show, and a stream made per control cost more than the text written.
void WriteControl(Control& c, std::ostringstream& out) {
  out << c.Name();
  if (c.Index() >= 0) out << "(" << c.Index() << ")";
  Body(c, out);
  if (!c.Enabled()) out << " (disabled)";
}

void WriteControls(ControlHost& host, std::ostringstream& out) {
  for (auto& c : host.Descendants()) {
    if (!Shows(*c) || dynamic_cast<ImageList*>(c.get())) continue;
    out << "  ";
    WriteControl(*c, out);
    out << "\n";
  }
}

}  // namespace

std::string DescribeControl(Control& c) {
  std::ostringstream out;
  WriteControl(c, out);
  return out.str();
}

std::string DescribeControls(ControlHost& host) {
  std::ostringstream out;
  WriteControls(host, out);
  return out.str();
}

std::string DescribeForm(WindowForm& form) {
  std::ostringstream out;
  out << "== " << form.Caption() << " (" << form.Name() << ") ==\n";
  WriteControls(form, out);
  return out.str();
}

std::string DescribeMenu(const PopupMenu& menu) {
  std::ostringstream out;
  std::function<void(const PopupMenu&, int)> walk = [&](const PopupMenu& m, int depth) {
    int n = 1;
    for (auto& item : m.Items()) {
      out << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') << "#" << n++ << " ";
      if (item.separator) {
        out << "----\n";
        continue;
      }
      if (item.checked) out << (item.radio ? "(o) " : "[x] ");
      out << PopupMenu::PlainText(item.text);
      if (!item.enabled) out << " (disabled)";
      if (item.header) out << " (header)";
      out << "\n";
      if (item.submenu) walk(*item.submenu, depth + 1);
    }
  };
  walk(menu, 0);
  return out.str();
}

}  // namespace qv::forms
