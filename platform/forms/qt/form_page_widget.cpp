#include "platform/forms/qt/form_page_widget.h"

#include <QWidget>

#include "platform/forms/form_page.h"
#include "platform/forms/qt/view_binding.h"

namespace qv::forms {

namespace {
// Form pages are designed in points: 4/3 of a pixel each at 96 dots per inch.
constexpr double kPagePointsToPixels = 4.0 / 3.0;
}  // namespace

QWidget* BuildFormPageWidget(FormPage& page, QWidget* parent, const WidgetOptions& options) {
  auto* area = new QWidget(parent);
  area->setObjectName(qtui::ToQ(page.Name()));
  area->setAutoFillBackground(true);
  qtui::BuildHostChildren(page, area, qtui::BuildContext{kPagePointsToPixels, options, qtui::MakeGroup(area)});
  return area;
}

QWidget* BuildControlWidget(Control& control, QWidget* parent, double unitsToPixels, const WidgetOptions& options) {
  auto shared = std::static_pointer_cast<Control>(control.shared_from_this());
  // The group is made first so the control's own children join it, then
  // handed to the widget built.
  auto group = std::make_shared<qtui::RefreshGroup>(nullptr);
  QWidget* w = qtui::BuildWidgetFor(shared, parent, qtui::BuildContext{unitsToPixels, options, group});
  qtui::KeepGroup(w, group);
  return w;
}

void RefreshWidgets(QWidget* built) {
  if (!built) return;
  if (auto group = qtui::GroupOf(built)) group->RefreshAll();
}

}  // namespace qv::forms
