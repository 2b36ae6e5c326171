#include "platform/forms/qt/view_binding.h"

#include <cmath>
#include <cstdio>

#include <QLabel>
#include <QObject>
#include <QWidget>

#include "platform/automation/try.h"

namespace qv::forms::qtui {

namespace {

// Lives as the widget's child: removes the observer when the widget goes.
class ViewTie : public QObject {
 public:
  ViewTie(QWidget* widget, const std::shared_ptr<Control>& control) : QObject(widget), control_(control) {}
  ~ViewTie() override {
    if (auto c = control_.lock()) c->RemoveViewObserver(id_);
  }
  void SetId(std::uint64_t id) { id_ = id; }

 private:
  std::weak_ptr<Control> control_;
  std::uint64_t id_ = 0;
};

int ViewBindingPixels(double units, double unitsToPixels) {
  return static_cast<int>(std::lround(units * unitsToPixels));
}

}  // namespace

void BindView(QWidget* widget, const std::shared_ptr<Control>& control, const BuildContext& context,
              std::function<void()> refresh) {
  std::weak_ptr<Control> weak = control;
  double scale = context.unitsToPixels;
  auto full = [widget, weak, scale, refresh = std::move(refresh)] {
    auto c = weak.lock();
    if (!c) return;
    if (c->Width() > 0 && c->Height() > 0) {
      QRect r(ViewBindingPixels(c->Left(), scale), ViewBindingPixels(c->Top(), scale),
              ViewBindingPixels(c->Width(), scale), ViewBindingPixels(c->Height(), scale));
      if (widget->geometry() != r) widget->setGeometry(r);
    }
    // A child hidden by its model stays hidden; a top-level widget is shown
    // by whoever placed it.
    if (widget->parentWidget() && widget->isHidden() == c->Visible()) widget->setVisible(c->Visible());
    if (widget->isEnabled() != c->Enabled()) widget->setEnabled(c->Enabled());
    QString tip = ToQ(c->ToolTipText());
    if (widget->toolTip() != tip) widget->setToolTip(tip);
    if (refresh) refresh();
  };
  auto* tie = new ViewTie(widget, control);
  // The widget reads the model once the program is done with its change: a
  // run of changes (a list filled row by row) costs one reading, made when
  // Qt next processes its events, which is also when it would paint.
  auto pending = std::make_shared<bool>(false);
  tie->SetId(control->AddViewObserver([widget, pending, full] {
    if (*pending) return;
    *pending = true;
    QMetaObject::invokeMethod(
        widget,
        [pending, full] {
          *pending = false;
          full();
        },
        Qt::QueuedConnection);
  }));
  widget->setObjectName(ToQ(control->Name()));
  full();
}

void ReportError(const WidgetOptions& options, const std::string& message) {
  if (options.onError) {
    options.onError(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

void RunUserAction(const BuildContext& context, Control& control, const std::function<void()>& action) {
  auto keep = std::static_pointer_cast<Control>(control.shared_from_this());
  if (auto error = CaughtError(action)) {
    ReportError(context.options,
                "the program failed: " + std::to_string(error->Number()) + " " + error->Description());
  }
  keep->ViewChanged();
}

void BuildHostChildren(ControlHost& host, QWidget* area, const BuildContext& context) {
  // Controls without a designed size are stacked below the designed ones, so
  // a form built by code without positions still shows every control.
  int bottom = 0;
  for (const auto& child : host.Children()) {
    if (child->Width() > 0 && child->Height() > 0)
      bottom = std::max(bottom, ViewBindingPixels(child->Top() + child->Height(), context.unitsToPixels));
  }
  int next = bottom + 4;
  for (const auto& child : host.Children()) {
    QWidget* w = BuildWidgetFor(child, area, context);
    if (!w) continue;
    if (!(child->Width() > 0 && child->Height() > 0)) {
      w->adjustSize();
      QSize hint = w->sizeHint().expandedTo(QSize(120, 22));
      w->setGeometry(4, next, hint.width(), hint.height());
      next += hint.height() + 4;
    }
  }
  int width = 0, height = next;
  for (QWidget* w : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    width = std::max(width, w->geometry().right() + 4);
    height = std::max(height, w->geometry().bottom() + 4);
  }
  area->setMinimumSize(width, height);
}

QWidget* BuildWidgetFor(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context) {
  QWidget* w = BuildContainerControl(control, parent, context);
  if (!w) w = BuildSimpleControl(control, parent, context);
  if (!w) w = BuildListControl(control, parent, context);
  if (!w) w = BuildCommonControl(control, parent, context);
  if (!w) w = BuildItemViewControl(control, parent, context);
  if (!w) w = BuildGridControl(control, parent, context);
  if (!w && context.options.buildOther) {
    w = context.options.buildOther(*control, parent);
    if (w) {
      BindView(w, control, context, nullptr);
    }
  }
  if (!w) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::Box);
    label->setText(ToQ(control->Name() + " (" + control->TypeName() + ")"));
    BindView(label, control, context, nullptr);
    w = label;
  }
  return w;
}

}  // namespace qv::forms::qtui
