// Popup menus as Qt menus. The owner window's handlers hear what Windows
// sends it: the menu (and each sub-menu) is opened through PopupMenu::Open
// before it shows, highlights go to onHighlight, and onExit ends it.
#include <QAction>
#include <QMenu>

#include "platform/forms/popup_menu.h"
#include "platform/forms/qt/qt_presenter_state.h"
#include "platform/forms/qt/view_binding.h"

namespace qv::forms {

namespace {

// The person moved onto an item.
void MenuHighlights(QMenu* target, PopupMenu& root) {
  QObject::connect(target, &QMenu::hovered, target, [&root](QAction* action) {
    if (root.onHighlight && action->data().isValid()) root.onHighlight(action->data().toInt());
  });
}

void MenuFill(QMenu* target, PopupMenu& menu, PopupMenu& root) {
  target->clear();
  for (auto& item : menu.Items()) {
    if (item.separator) {
      target->addSeparator();
      continue;
    }
    QString text = qtui::ToQ(item.text);
    if (item.header) {
      target->addSection(qtui::ToQ(PopupMenu::PlainText(item.text)));
      continue;
    }
    if (item.submenu) {
      QMenu* sub = target->addMenu(text);
      MenuHighlights(sub, root);
      std::shared_ptr<PopupMenu> child = item.submenu;
      // Handlers may change a sub-menu's items as it opens.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, child, &root] {
        child->Open(root);
        MenuFill(sub, *child, root);
      });
      sub->setEnabled(item.enabled);
      continue;
    }
    QAction* action = target->addAction(text);
    action->setData(item.id);
    action->setEnabled(PopupMenu::Choosable(item));
    if (item.checked || item.radio) {
      action->setCheckable(true);
      action->setChecked(item.checked);
    }
    if (item.isDefault) {
      QFont bold = action->font();
      bold.setBold(true);
      action->setFont(bold);
    }
  }
}

}  // namespace

int QtPresenter::TrackPopupMenu(PopupMenu& menu, long x, long y) {
  if (menu.Items().empty()) return 0;
  menu.Open(menu);
  QMenu shown(state_->DialogParent());
  shown.setObjectName("popupMenu");
  MenuHighlights(&shown, menu);
  MenuFill(&shown, menu, menu);
  QAction* chosen = shown.exec(QPoint(static_cast<int>(x), static_cast<int>(y)));
  int result = chosen && chosen->data().isValid() ? chosen->data().toInt() : 0;
  if (menu.onExit) menu.onExit();
  return result;
}

}  // namespace qv::forms
