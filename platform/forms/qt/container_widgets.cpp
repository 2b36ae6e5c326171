// Frames and the tab control of form pages (MultiPage), whose pages hold
// controls of their own.
#include <QGroupBox>
#include <QTabWidget>

#include "platform/forms/frame_image.h"
#include "platform/forms/multipage.h"
#include "platform/forms/qt/view_binding.h"

namespace qv::forms::qtui {

namespace {

QWidget* ContainerFrame(const std::shared_ptr<Frame>& frame, QWidget* parent, const BuildContext& context) {
  auto* w = new QGroupBox(parent);
  std::weak_ptr<Frame> weak = frame;
  BuildHostChildren(*frame, w, context);
  BindView(w, frame, context, [w, weak] {
    auto f = weak.lock();
    if (w->title() != CaptionToQ(f->Caption())) w->setTitle(CaptionToQ(f->Caption()));
  });
  return w;
}

// A page's area with its controls; the pages are built again when the tab
// control's pages change (added, removed).
void ContainerFillPages(QTabWidget* w, MultiPage& tabs, const BuildContext& context) {
  while (w->count() > 0) {
    QWidget* page = w->widget(0);
    w->removeTab(0);
    page->deleteLater();
  }
  for (const auto& page : tabs.Pages()) {
    auto* area = new QWidget();
    area->setObjectName(ToQ(page->Name()));
    BuildHostChildren(*page, area, context);
    w->addTab(area, CaptionToQ(page->Caption()));
  }
}

QWidget* ContainerMultiPage(const std::shared_ptr<MultiPage>& tabs, QWidget* parent, const BuildContext& context) {
  auto* w = new QTabWidget(parent);
  std::weak_ptr<MultiPage> weak = tabs;
  auto pages = std::make_shared<std::vector<std::weak_ptr<Page>>>();
  QObject::connect(w->tabBar(), &QTabBar::tabBarClicked, w, [weak, context](int index) {
    auto t = weak.lock();
    if (!t || !t->Interactive() || index < 0 || index >= t->PageCount()) return;
    RunUserAction(context, *t, [&] { t->UserSelectPage(index); });
  });
  BindView(w, tabs, context, [w, weak, pages, context] {
    auto t = weak.lock();
    QSignalBlocker block(w);
    bool same = pages->size() == t->Pages().size();
    for (std::size_t i = 0; same && i < pages->size(); ++i) same = (*pages)[i].lock() == t->Pages()[i];
    if (!same) {
      ContainerFillPages(w, *t, context);
      pages->assign(t->Pages().begin(), t->Pages().end());
    }
    for (int i = 0; i < w->count(); ++i) {
      const auto& page = t->Pages()[static_cast<std::size_t>(i)];
      if (w->tabText(i) != CaptionToQ(page->Caption())) w->setTabText(i, CaptionToQ(page->Caption()));
      w->setTabVisible(i, page->Visible());
      w->setTabEnabled(i, page->Enabled());
      w->setTabToolTip(i, ToQ(page->ControlTipText()));
    }
    if (t->Value() >= 0 && w->currentIndex() != t->Value()) w->setCurrentIndex(static_cast<int>(t->Value()));
  });
  return w;
}

}  // namespace

QWidget* BuildContainerControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context) {
  if (auto c = std::dynamic_pointer_cast<Frame>(control)) return ContainerFrame(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<MultiPage>(control)) return ContainerMultiPage(c, parent, context);
  return nullptr;
}

}  // namespace qv::forms::qtui
