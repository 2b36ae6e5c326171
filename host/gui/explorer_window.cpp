/*
 * Keeps a main window in step with an explorer it holds weakly. Sync reads the model and passes
 * the refresh on to the child views. Closing and activating go the other way: the Qt event becomes
 * an action on the explorer, run through PersonActions. Once the explorer is gone or closed, Sync
 * does nothing and a close is simply accepted.
 */
#include "host/gui/explorer_window.h"

#include <QCloseEvent>
#include <QSplitter>
#include <QStatusBar>

#include "host/gui/command_bar_view.h"
#include "host/gui/folder_tree_view.h"
#include "host/gui/item_list_view.h"
#include "host/gui/outlook_bar_view.h"
#include "platform/outlook/explorer.h"

namespace qv::host::gui {

ExplorerWindow::ExplorerWindow(std::shared_ptr<outlook::Explorer> explorer, PersonActions& actions)
    : explorer_(explorer), actions_(actions) {
  setObjectName("explorer");
  // Closing hides the window without deleting the object, so its owner decides when it goes.
  setAttribute(Qt::WA_DeleteOnClose, false);
  bars_ = new CommandBarView(*this, actions);
  auto* navigation = new QSplitter(Qt::Vertical);
  tree_ = new FolderTreeView(explorer, actions, navigation);
  bar_ = new OutlookBarView(explorer, actions, navigation);
  navigation->addWidget(tree_);
  navigation->addWidget(bar_);
  navigation->setStretchFactor(0, 3);
  navigation->setStretchFactor(1, 2);
  auto* sides = new QSplitter(Qt::Horizontal, this);
  list_ = new ItemListView(explorer, actions, sides);
  sides->addWidget(navigation);
  sides->addWidget(list_);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 3);
  sides->setSizes({280, 740});
  setCentralWidget(sides);
  statusBar();
  resize(1100, 700);
}

void ExplorerWindow::Sync() {
  auto explorer = explorer_.lock();
  if (!explorer || !explorer->IsOpen()) return;
  setWindowTitle(QString::fromUtf8(explorer->Caption().c_str()));
  if (explorer->Bars()) bars_->Show(*explorer->Bars());
  tree_->Sync();
  bar_->Sync();
  list_->Sync();
  // Counted after the list's own Sync, so the status bar gives the rows now shown.
  const int count = list_->topLevelItemCount();
  statusBar()->showMessage(QString::number(count) + (count == 1 ? " Item" : " Items"));
}

void ExplorerWindow::closeEvent(QCloseEvent* event) {
  auto explorer = explorer_.lock();
  if (explorer && explorer->IsOpen()) {
    actions_.Run([explorer] { explorer->Close(); });
    // The explorer may still be open after Close; the window then has to stay too, or the model
    // would be left without it.
    if (explorer->IsOpen()) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

void ExplorerWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // The person brought this window to the front: the client's active window
  // follows (Activate and Deactivate go out).
  auto explorer = explorer_.lock();
  // An explorer that is already active is left alone, so an activation that began in the model is
  // not sent back to it.
  if (explorer && explorer->IsOpen() && !explorer->IsActive()) actions_.Run([explorer] { explorer->ActivateWindow(); });
}

}  // namespace qv::host::gui
