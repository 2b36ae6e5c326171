/*
 * Shows an inspector's item either as the pages of its custom form or as one standard page. Sync
 * refreshes the title and bars, then has BuildPages replace the tabs if the set of page names
 * changed, and last refreshes the standard page if there is one. Closing and activating run as
 * actions on the inspector, whose state afterwards decides whether the window closes.
 */
#include "host/gui/item_window.h"

#include <QCloseEvent>
#include <QTabWidget>

#include "host/gui/command_bar_view.h"
#include "host/gui/form_page_widgets.h"
#include "host/gui/standard_page.h"
#include "platform/forms/form_page.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"

namespace qv::host::gui {

ItemWindow::ItemWindow(std::shared_ptr<outlook::Inspector> inspector, PersonActions& actions)
    : inspector_(inspector), actions_(actions) {
  setObjectName("inspector");
  bars_ = new CommandBarView(*this, actions);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("pages");
  setCentralWidget(pages_);
  // Wide enough for the product's bars in three rows below the Standard bar.
  resize(1000, 640);
}

void ItemWindow::BuildPages() {
  auto inspector = inspector_.lock();
  std::vector<std::string> names;
  auto custom = inspector->ModifiedFormPages();
  if (custom) {
    for (const auto& page : custom->Pages()) names.push_back(page->Name());
  }
  // Without custom pages names is empty, just as shownPages_ is at the start; the tab count makes
  // the first call build the standard page all the same.
  if (names == shownPages_ && pages_->count() > 0) return;
  shownPages_ = names;
  while (pages_->count() > 0) {
    QWidget* page = pages_->widget(0);
    pages_->removeTab(0);
    // removeTab does not delete the page. Deletion waits for the event loop, so a page whose own
    // control led here is not destroyed in the middle of its handler.
    page->deleteLater();
  }
  // The old standard page is on its way out, and Sync must not reach it through this pointer.
  standard_ = nullptr;
  if (names.empty()) {
    standard_ = new StandardPage(inspector->CurrentItem(), actions_, pages_);
    pages_->addTab(standard_, "General");
    return;
  }
  for (const auto& page : custom->Pages()) {
    QWidget* widget = BuildFormPage(*page, actions_, pages_);
    pages_->addTab(widget, QString::fromUtf8(page->Caption().c_str()));
  }
}

void ItemWindow::Sync() {
  auto inspector = inspector_.lock();
  if (!inspector || !inspector->IsOpen()) return;
  setWindowTitle(QString::fromUtf8(inspector->Caption().c_str()));
  if (inspector->Bars()) bars_->Show(*inspector->Bars());
  BuildPages();
  if (standard_) standard_->Sync();
}

void ItemWindow::closeEvent(QCloseEvent* event) {
  auto inspector = inspector_.lock();
  if (inspector && inspector->IsOpen()) {
    actions_.Run([inspector] { inspector->Close(outlook::olPromptForSave); });
    if (inspector->IsOpen()) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

void ItemWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  auto inspector = inspector_.lock();
  // Skipped when the inspector is already active, so the model is not activated twice for one
  // change.
  if (inspector && inspector->IsOpen() && !inspector->IsActive()) actions_.Run([inspector] { inspector->ActivateWindow(); });
}

}  // namespace qv::host::gui
