// Progress bar, status bar, image list, date picker and tab strip.
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>

#include "platform/automation/vbruntime.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/qt/view_binding.h"

namespace qv::forms::qtui {

namespace {

QWidget* CommonProgress(const std::shared_ptr<ProgressBar>& bar, QWidget* parent, const BuildContext& context) {
  auto* w = new QProgressBar(parent);
  std::weak_ptr<ProgressBar> weak = bar;
  // The model's range is any two numbers; the widget shows it in steps of a
  // thousandth.
  BindView(w, bar, context, [w, weak] {
    auto b = weak.lock();
    double span = b->Max() - b->Min();
    int value = span > 0 ? static_cast<int>((b->Value() - b->Min()) * 1000.0 / span + 0.5) : 0;
    w->setRange(0, 1000);
    if (w->value() != value) w->setValue(value);
    w->setProperty("qvValue", b->Value());
  });
  return w;
}

QWidget* CommonStatusBar(const std::shared_ptr<StatusBar>& bar, QWidget* parent, const BuildContext& context) {
  auto* w = new QWidget(parent);
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(2, 1, 2, 1);
  std::weak_ptr<StatusBar> weak = bar;
  BindView(w, bar, context, [w, layout, weak] {
    auto b = weak.lock();
    QStringList texts;
    if (b->Style() == 1) {
      texts << ToQ(b->SimpleText());
    } else {
      for (const auto& p : b->Panels()) texts << ToQ(p->Text());
    }
    auto labels = w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    while (labels.size() > texts.size()) delete labels.takeLast();
    while (labels.size() < texts.size()) {
      auto* label = new QLabel(w);
      label->setFrameShape(QFrame::Panel);
      label->setFrameShadow(QFrame::Sunken);
      layout->addWidget(label, 1);
      labels << label;
    }
    for (int i = 0; i < texts.size(); ++i) {
      if (labels[i]->text() != texts[i]) labels[i]->setText(texts[i]);
    }
  });
  return w;
}

// An image list is never seen: it only lends its pictures to other controls.
QWidget* CommonImageList(const std::shared_ptr<ImageList>& list, QWidget* parent, const BuildContext& context) {
  auto* w = new QWidget(parent);
  BindView(w, list, context, [w] { w->hide(); });
  return w;
}

QDate CommonToQDate(Date d) { return QDate(vb::Year(d), vb::Month(d), vb::Day(d)); }

QWidget* CommonDatePicker(const std::shared_ptr<DTPicker>& picker, QWidget* parent, const BuildContext& context) {
  auto* w = new QDateEdit(parent);
  w->setCalendarPopup(true);
  std::weak_ptr<DTPicker> weak = picker;
  QObject::connect(w, &QDateEdit::dateChanged, w, [weak, context](QDate date) {
    auto p = weak.lock();
    if (!p || !p->Interactive()) return;
    RunUserAction(context, *p, [&] { p->UserPickDate(vb::DateSerial(date.year(), date.month(), date.day())); });
  });
  BindView(w, picker, context, [w, weak] {
    auto p = weak.lock();
    QSignalBlocker block(w);
    w->setDateRange(CommonToQDate(p->MinDate()), CommonToQDate(p->MaxDate()));
    Variant v = p->GetValue();
    if (v.IsDate()) {
      w->setSpecialValueText(QString());
      QDate d = CommonToQDate(v.ToDate());
      if (w->date() != d) w->setDate(d);
    } else {
      // No date (a cleared check box): the first day shows as empty.
      w->setSpecialValueText(QStringLiteral(" "));
      w->setDate(w->minimumDate());
    }
  });
  return w;
}

QWidget* CommonTabStrip(const std::shared_ptr<TabStrip>& strip, QWidget* parent, const BuildContext& context) {
  auto* w = new QTabBar(parent);
  w->setExpanding(false);
  std::weak_ptr<TabStrip> weak = strip;
  QObject::connect(w, &QTabBar::tabBarClicked, w, [weak, context](int index) {
    auto s = weak.lock();
    if (!s || !s->Interactive() || index < 0 || index >= s->TabCount()) return;
    RunUserAction(context, *s, [&] { s->UserSelectTab(s->Tabs()[static_cast<std::size_t>(index)]); });
  });
  BindView(w, strip, context, [w, weak] {
    auto s = weak.lock();
    QSignalBlocker block(w);
    int count = static_cast<int>(s->TabCount());
    while (w->count() > count) w->removeTab(w->count() - 1);
    while (w->count() < count) w->addTab(QString());
    int selected = -1;
    for (int i = 0; i < count; ++i) {
      const auto& tab = s->Tabs()[static_cast<std::size_t>(i)];
      if (w->tabText(i) != CaptionToQ(tab->Caption())) w->setTabText(i, CaptionToQ(tab->Caption()));
      w->setTabToolTip(i, ToQ(tab->ToolTipText()));
      if (tab == s->SelectedItem()) selected = i;
    }
    if (selected >= 0 && w->currentIndex() != selected) w->setCurrentIndex(selected);
  });
  return w;
}

}  // namespace

QWidget* BuildCommonControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context) {
  if (auto c = std::dynamic_pointer_cast<ProgressBar>(control)) return CommonProgress(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<StatusBar>(control)) return CommonStatusBar(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<ImageList>(control)) return CommonImageList(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<DTPicker>(control)) return CommonDatePicker(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<TabStrip>(control)) return CommonTabStrip(c, parent, context);
  return nullptr;
}

}  // namespace qv::forms::qtui
