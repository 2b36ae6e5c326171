/*
 * Shows a local page in a text browser that the first Open creates and later calls reuse.
 */
#include "host/gui/guide_window.h"

#include <QTextBrowser>
#include <QUrl>

namespace qv::host::gui {

GuideWindow::GuideWindow() = default;
// Defined here because unique_ptr needs the complete QTextBrowser to delete it.
GuideWindow::~GuideWindow() = default;

void GuideWindow::Open(const std::string& path) {
  if (!window_) {
    window_ = std::make_unique<QTextBrowser>();
    window_->setWindowTitle(QStringLiteral("Quorvel User's Guide"));
    window_->resize(720, 640);
  }
  window_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace qv::host::gui
