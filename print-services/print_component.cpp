#include "print-services/print_component.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/item.h"
#include "platform/outlook/item_print.h"
#include "platform/outlook/selection.h"
#include "platform/outlook/view_columns.h"
#include "platform/windows/desktop.h"

namespace qv::print_services {

namespace {

// A control with its place on the page (a frame's contents lie inside it).
struct PlacedControl {
  const outlook::ControlDef* def;
  double left, top;
  const outlook::ControlDef* frame;  // the innermost frame it lies in, or null
};

void PlaceControls(const std::vector<outlook::ControlDef>& controls, double left, double top,
                   const outlook::ControlDef* frame, std::vector<PlacedControl>& out) {
  for (const auto& c : controls) {
    out.push_back({&c, left + c.left, top + c.top, frame});
    PlaceControls(c.children, left + c.left, top + c.top, &c, out);
  }
}

// A label further above a control than this (in the form's units) heads
// something else.
constexpr double kLabelAboveGap = 12;

bool IsLabel(const outlook::ControlDef& c) {
  return EqualsNoCase(c.kind, "Label") || EqualsNoCase(c.kind, "Forms.Label.1");
}

bool IsCheckBox(const outlook::ControlDef& c) {
  return EqualsNoCase(c.kind, "CheckBox") || EqualsNoCase(c.kind, "Forms.CheckBox.1");
}

// What names a bound control on the page: its own caption, else the label
// on its left in the same row (the nearest), else the label just above it
// (both in the same frame),
// else the caption of the frame it lies in, else the field.
std::string CaptionOf(const PlacedControl& bound, const std::vector<PlacedControl>& all) {
  if (!bound.def->caption.empty()) return bound.def->caption;
  const double top = bound.top, bottom = bound.top + std::max(bound.def->height, 1.0);
  const PlacedControl* beside = nullptr;
  const PlacedControl* above = nullptr;
  for (const auto& p : all) {
    // A label names only what lies in its own frame (or both on the page).
    if (!IsLabel(*p.def) || p.def->caption.empty() || p.frame != bound.frame) continue;
    const double pTop = p.top, pBottom = p.top + std::max(p.def->height, 1.0);
    const double pRight = p.left + p.def->width;
    if (pTop < bottom && pBottom > top && pRight <= bound.left + 1) {
      if (!beside || pRight > beside->left + beside->def->width) beside = &p;
    } else if (pBottom <= top + 1 && top - pBottom <= kLabelAboveGap && p.left < bound.left + bound.def->width &&
               pRight > bound.left) {
      if (!above || pBottom > above->top + above->def->height) above = &p;
    }
  }
  if (beside) return beside->def->caption;
  if (above) return above->def->caption;
  if (bound.frame && !bound.frame->caption.empty()) return bound.frame->caption;
  return bound.def->field;
}

std::string ValueOf(outlook::Item& item, const outlook::ControlDef& c) {
  std::string text;
  try {
    text = outlook::ShownFieldText(item, c.field);
  } catch (const AutomationError&) {
    return {};
  }
  if (IsCheckBox(c)) {
    if (text == "True") return "Yes";
    if (text == "False") return "No";
  }
  return text;
}

// The page as printed: its caption, then the bound controls in reading
// order (top to bottom, left to right). The body is printed whole at the
// end, so a control bound to it is left out here.
std::optional<win::PrintPage> PrintedPage(outlook::Item& item, const outlook::PageDef& page) {
  std::vector<PlacedControl> all;
  PlaceControls(page.controls, 0, 0, nullptr, all);
  std::vector<const PlacedControl*> bound;
  for (const auto& p : all) {
    if (!p.def->field.empty() && !EqualsNoCase(p.def->field, "Body")) bound.push_back(&p);
  }
  if (bound.empty()) return std::nullopt;
  std::stable_sort(bound.begin(), bound.end(), [](const PlacedControl* a, const PlacedControl* b) {
    return a->top != b->top ? a->top < b->top : a->left < b->left;
  });
  win::PrintPage printed;
  printed.lines.push_back(win::PrintLine::HeadingLine(page.caption.empty() ? page.name : page.caption));
  for (const auto* p : bound) printed.lines.push_back(win::PrintLine::FieldLine(CaptionOf(*p, all), ValueOf(item, *p->def)));
  return printed;
}

}  // namespace

win::PrintJob FormPrintJob(outlook::Item& item) {
  std::optional<outlook::FormDefinition> def =
      item.S().Forms().FindFor(item.MessageClass(), item.ParentFolder());
  std::vector<win::PrintPage> pages;
  if (def) {
    for (const auto& page : def->pages) {
      if (!page.visible) continue;
      if (auto printed = PrintedPage(item, page)) pages.push_back(std::move(*printed));
    }
  }
  // A standard form, or one that shows no field: the client's memo style.
  if (pages.empty()) return outlook::MemoStyleJob(item);
  win::PrintJob job;
  job.title = item.DisplayText();
  if (job.title.empty()) job.title = item.ShownName();
  pages.front().lines.insert(pages.front().lines.begin(), win::PrintLine::HeadingLine(job.title));
  auto body = outlook::MemoBodyLines(item);
  if (!body.empty()) {
    pages.back().lines.push_back(win::PrintLine::TextLine(""));
    for (auto& line : body) pages.back().lines.push_back(std::move(line));
  }
  job.pages = std::move(pages);
  return job;
}

int PrintServices::QVPrint() {
  ObjectPtr selected = selection_.IsObject() ? selection_.AsObject() : nullptr;
  std::vector<outlook::ItemPtr> items;
  if (auto item = std::dynamic_pointer_cast<outlook::Item>(selected)) {
    items.push_back(item);
  } else if (auto many = std::dynamic_pointer_cast<outlook::Selection>(selected)) {
    items = many->Items();
  }
  int printed = 0;
  for (const auto& item : items) {
    item->RequireLive();
    win::CurrentPrinters().PrintOnDefault(FormPrintJob(*item));
    ++printed;
  }
  return printed;
}

const MemberTable& PrintServices::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    using P = PrintServices;
    t.ObjectProperty<P>("ClientObject", [](P& p) { return p.ClientObject(); },
                        [](P& p, const Variant& v) { p.SetClientObject(v); });
    t.ObjectProperty<P>("Selection", [](P& p) { return p.Selection(); },
                        [](P& p, const Variant& v) { p.SetSelection(v); });
    t.Method<P>("QVPrint", [](P& p, Args&) {
      p.QVPrint();
      return Variant();
    });
    return t;
  }();
  return table;
}

void RegisterPrintComponent() {
  ProgIdRegistry::Instance().Register(kPrintComponentProgId, [] { return std::make_shared<PrintServices>(); });
}

}  // namespace qv::print_services
