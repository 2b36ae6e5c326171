#include "platform/forms/qt/view_binding.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>

#include <QApplication>
#include <QCursor>
#include <QPalette>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QObject>
#include <QWidget>

#include "platform/automation/try.h"
#include "platform/forms/picture_object.h"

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

// A person's focus: the widget taking it gives it to its control, which
// raises Exit/LostFocus on the control that had it and Enter/GotFocus on
// this one.
class FocusTie : public QObject {
 public:
  FocusTie(QWidget* widget, const std::shared_ptr<Control>& control, const BuildContext& context)
      : QObject(widget), control_(control), context_(context) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      auto c = control_.lock();
      if (c && !c->HasFocus() && c->Interactive()) RunUserAction(context_, *c, [&] { c->SetFocus(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::weak_ptr<Control> control_;
  BuildContext context_;
};

// Keeps a window's refresh group alive as long as its outer widget.
class GroupHolder : public QObject {
 public:
  GroupHolder(QWidget* root, std::shared_ptr<RefreshGroup> group) : QObject(root), group_(std::move(group)) {}
  const std::shared_ptr<RefreshGroup>& Group() const { return group_; }

 private:
  std::shared_ptr<RefreshGroup> group_;
};

}  // namespace

Qt::CursorShape PointerShape(int pointer) {
  switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

namespace {

int ViewBindingPixels(double units, double unitsToPixels) {
  return static_cast<int>(std::lround(units * unitsToPixels));
}

}  // namespace

void BindView(QWidget* widget, const std::shared_ptr<Control>& control, const BuildContext& context,
              std::function<void()> refresh) {
  std::weak_ptr<Control> weak = control;
  double scale = context.unitsToPixels;
  // Whether the model's focus was last seen on this control: the program's
  // SetFocus moves Qt's focus once, and a person's focus elsewhere (outside
  // the forms) is not taken back at every reading.
  auto hadFocus = std::make_shared<bool>(false);
  auto full = [widget, weak, scale, hadFocus, refresh = std::move(refresh)] {
    auto c = weak.lock();
    if (!c) {
      // The control is gone (removed from its container): so is its widget.
      if (widget->parentWidget() && !widget->isHidden()) widget->hide();
      return;
    }
    if (c->Width() > 0 && c->Height() > 0) {
      QRect r(ViewBindingPixels(c->Left(), scale), ViewBindingPixels(c->Top(), scale),
              ViewBindingPixels(c->Width(), scale), ViewBindingPixels(c->Height(), scale));
      if (widget->geometry() != r) widget->setGeometry(r);
    }
    // A child hidden by its model stays hidden; a top-level widget is shown
    // by whoever placed it.
    if (widget->parentWidget() && widget->isHidden() == c->Visible()) widget->setVisible(c->Visible());
    if (widget->testAttribute(Qt::WA_ForceDisabled) == c->Enabled()) widget->setEnabled(c->Enabled());
    QString tip = ToQ(c->ToolTipText());
    if (widget->toolTip() != tip) widget->setToolTip(tip);
    ApplyPointer(widget, c->MousePointer(), c->MouseIcon());
    ApplyLook(widget, c->FontBold(), c->ForeColor(), c->BackColor());
    bool focused = c->HasFocus();
    if (!focused) {
      *hadFocus = false;
    } else if (!*hadFocus && widget->isVisible()) {
      *hadFocus = true;
      if (!widget->hasFocus()) widget->setFocus(Qt::OtherFocusReason);
    }
    if (refresh) refresh();
  };
  auto* tie = new ViewTie(widget, control);
  new FocusTie(widget, control, context);
  std::shared_ptr<RefreshGroup> group = context.group.lock();
  if (!group) group = MakeGroup(widget);
  group->Add(widget, full);
  std::weak_ptr<RefreshGroup> weakGroup = group;
  tie->SetId(control->AddViewObserver([weakGroup] {
    if (auto g = weakGroup.lock()) g->Schedule();
  }));
  widget->setObjectName(ToQ(control->Name()));
  full();
}

QPixmap PictureToPixmap(const Variant& picture) {
  QPixmap pixmap;
  if (picture.IsString()) {
    pixmap.load(ToQ(picture.Text()));
  } else if (auto object = std::dynamic_pointer_cast<PictureObject>(picture.IsObject() ? picture.AsObject() : nullptr)) {
    const win::Picture& p = object->Picture();
    pixmap.loadFromData(reinterpret_cast<const uchar*>(p.bytes.data()), static_cast<uint>(p.bytes.size()),
                        p.format.c_str());
  }
  return pixmap;
}

void ApplyPointer(QWidget* widget, int pointer, const Variant& icon) {
  // The pointer is set again only when it changed: a custom one is a picture to decode.
  const void* iconObject = icon.IsObject() ? icon.AsObject().get() : nullptr;
  QString key = QString::number(pointer) + "/" + QString::number(reinterpret_cast<quintptr>(iconObject)) + "/" +
                (icon.IsString() ? ToQ(icon.Text()) : QString());
  if (widget->property("qvPointer").toString() == key) return;
  widget->setProperty("qvPointer", key);
  if (pointer == 0) {
    widget->unsetCursor();
    return;
  }
  if (pointer == 99) {
    QPixmap pixmap = PictureToPixmap(icon);
    if (pixmap.isNull()) {
      widget->unsetCursor();
      return;
    }
    auto object = std::dynamic_pointer_cast<PictureObject>(icon.IsObject() ? icon.AsObject() : nullptr);
    int x = object ? object->Picture().hotSpotX : 0;
    int y = object ? object->Picture().hotSpotY : 0;
    widget->setCursor(QCursor(pixmap, x, y));
    return;
  }
  widget->setCursor(QCursor(PointerShape(pointer)));
}

// A colour a control holds: an RGB value with red in the low byte, or a
// system colour (high bit set), which the widget's own palette already is.
std::optional<QColor> ModelColor(long value) {
  if (value < 0 || (static_cast<unsigned long>(value) & 0x80000000UL)) return std::nullopt;
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

void ApplyLook(QWidget* widget, bool bold, long foreColor, long backColor) {
  // Set again only when the model's look changed: the widget's own palette
  // and font stay for controls that keep the system's.
  QString key = QString("%1/%2/%3").arg(bold).arg(foreColor).arg(backColor);
  if (widget->property("qvLook").toString() == key) return;
  bool first = !widget->property("qvLook").isValid();
  widget->setProperty("qvLook", key);
  if (!first || bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
  }
  auto fore = ModelColor(foreColor);
  auto back = ModelColor(backColor);
  if (first && !fore && !back) return;
  QPalette palette = widget->parentWidget() ? widget->parentWidget()->palette() : QApplication::palette();
  if (fore) {
    palette.setColor(QPalette::WindowText, *fore);
    palette.setColor(QPalette::Text, *fore);
    palette.setColor(QPalette::ButtonText, *fore);
  }
  if (back) {
    palette.setColor(QPalette::Window, *back);
    palette.setColor(QPalette::Base, *back);
    palette.setColor(QPalette::Button, *back);
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(palette);
}

void RefreshGroup::Add(QWidget* widget, std::function<void()> refresh) {
  entries_.emplace_back(widget, std::move(refresh));
}

void RefreshGroup::RefreshAll() {
  pending_ = false;
  // Widgets built meanwhile (a tab control's new pages) join at the end and
  // are read in the same pass; widgets gone are dropped.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].first) continue;
    auto refresh = entries_[i].second;
    refresh();
  }
  std::erase_if(entries_, [](const auto& e) { return e.first.isNull(); });
}

void RefreshGroup::Schedule() {
  if (pending_ || !context_) return;
  pending_ = true;
  QObject* context = context_.data();
  QMetaObject::invokeMethod(context, [this] { RefreshAll(); }, Qt::QueuedConnection);
}

std::shared_ptr<RefreshGroup> GroupOf(QWidget* root) {
  for (QObject* child : root->children()) {
    if (auto* holder = dynamic_cast<GroupHolder*>(child)) return holder->Group();
  }
  return nullptr;
}

std::shared_ptr<RefreshGroup> MakeGroup(QWidget* root) {
  auto group = std::make_shared<RefreshGroup>(root);
  new GroupHolder(root, group);
  return group;
}

void KeepGroup(QWidget* root, const std::shared_ptr<RefreshGroup>& group) {
  group->SetContext(root);
  new GroupHolder(root, group);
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

namespace {

// Places a widget whose control has no designed size below the others.
void ViewBindingStack(QWidget* w, int& next) {
  w->adjustSize();
  QSize hint = w->sizeHint().expandedTo(QSize(120, 22));
  w->setGeometry(4, next, hint.width(), hint.height());
  next += hint.height() + 4;
}

void ViewBindingFitArea(QWidget* area, int height) {
  int width = 0;
  for (QWidget* w : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w->isHidden()) continue;
    width = std::max(width, w->geometry().right() + 4);
    height = std::max(height, w->geometry().bottom() + 4);
  }
  area->setMinimumSize(width, height);
}

}  // namespace

void BuildHostChildren(ControlHost& host, QWidget* area, const BuildContext& context) {
  // Controls without a designed size are stacked below the designed ones, so
  // a form built by code without positions still shows every control.
  int bottom = 0;
  for (const auto& child : host.Children()) {
    if (child->Width() > 0 && child->Height() > 0)
      bottom = std::max(bottom, ViewBindingPixels(child->Top() + child->Height(), context.unitsToPixels));
  }
  auto next = std::make_shared<int>(bottom + 4);
  auto built = std::make_shared<std::vector<std::weak_ptr<Control>>>();
  for (const auto& child : host.Children()) {
    built->push_back(child);
    QWidget* w = BuildWidgetFor(child, area, context);
    if (!(child->Width() > 0 && child->Height() > 0)) ViewBindingStack(w, *next);
  }
  ViewBindingFitArea(area, *next);
  // Controls the program adds later (Controls.Add) get their widgets when
  // the window next reads its models.
  auto group = context.group.lock();
  if (!group) return;
  std::weak_ptr<Object> hostObject = host.HostObject();
  group->Add(area, [area, hostObject, built, next, context] {
    auto object = hostObject.lock();
    auto* h = dynamic_cast<ControlHost*>(object.get());
    if (!h) return;
    bool added = false;
    for (const auto& child : h->Children()) {
      bool known = std::any_of(built->begin(), built->end(), [&](const auto& b) { return b.lock() == child; });
      if (known) continue;
      built->push_back(child);
      QWidget* w = BuildWidgetFor(child, area, context);
      if (!(child->Width() > 0 && child->Height() > 0)) ViewBindingStack(w, *next);
      if (child->Visible()) w->show();
      added = true;
    }
    std::erase_if(*built, [](const auto& b) { return b.expired(); });
    if (added) ViewBindingFitArea(area, *next);
  });
}

QWidget* BuildWidgetFor(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context) {
  // The host's builder goes first: it may show a kind its own way.
  QWidget* w = nullptr;
  if (context.options.buildOther) {
    w = context.options.buildOther(*control, parent);
    if (w) BindView(w, control, context, nullptr);
  }
  if (!w) w = BuildContainerControl(control, parent, context);
  if (!w) w = BuildSimpleControl(control, parent, context);
  if (!w) w = BuildListControl(control, parent, context);
  if (!w) w = BuildCommonControl(control, parent, context);
  if (!w) w = BuildItemViewControl(control, parent, context);
  if (!w) w = BuildGridControl(control, parent, context);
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
