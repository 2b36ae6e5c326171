#include "host/gui/button_faces.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <string>

#include "platform/office/button.h"
#include "platform/office/face_icons.h"

namespace qv::host::gui {

namespace {

// A theme of the desktop the program can draw with: the one the desktop
// names when it has the icons, else a maintained theme Debian installs.
void ChooseIconTheme() {
  static const bool chosen = [] {
    // Where the desktop keeps its themes (the XDG data folders); a platform
    // plugin without a desktop (offscreen) looks in Qt's resources only.
    QStringList paths = QIcon::themeSearchPaths();
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = "/usr/local/share:/usr/share";
    QStringList dirs = dataDirs.split(':', Qt::SkipEmptyParts);
    const QString home = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
    dirs.prepend(home);
    for (const QString& dir : dirs) {
      const QString icons = QDir(dir).filePath("icons");
      if (!paths.contains(icons) && QFileInfo(icons).isDir()) paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    if (!QIcon::fromTheme("document-save").isNull() && !QIcon::themeName().isEmpty() &&
        QIcon::themeName() != "hicolor") {
      return true;
    }
    for (const char* theme : {"Adwaita", "breeze"}) {
      for (const QString& path : QIcon::themeSearchPaths()) {
        if (QFileInfo::exists(QDir(path).filePath(QString(theme) + "/index.theme"))) {
          QIcon::setThemeName(theme);
          return true;
        }
      }
    }
    return false;
  }();
  (void)chosen;
}

bool Drawable(const QIcon& icon) { return !icon.isNull() && !icon.pixmap(16, 16).isNull(); }

// The last resort when not even the theme's missing-picture icon can be
// drawn: an empty frame with a question mark, plainly no command's face.
QIcon DrawnUnknownFace() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
  painter.drawRect(QRect(1, 1, 13, 13));
  QFont font = painter.font();
  font.setPixelSize(10);
  painter.setFont(font);
  painter.setPen(Qt::darkGray);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, "?");
  painter.end();
  return QIcon(pixmap);
}

QIcon UnknownFace() {
  const QIcon missing = ThemeFace(office::kUnknownFaceIcon);
  return missing.isNull() ? DrawnUnknownFace() : missing;
}

}  // namespace

QIcon ThemeFace(std::string_view iconName) {
  if (iconName.empty()) return {};
  ChooseIconTheme();
  const QString name = QString::fromUtf8(iconName.data(), static_cast<qsizetype>(iconName.size()));
  // Adwaita draws most commands as symbolic icons only, and ships them as
  // "<name>-symbolic.symbolic.png" beside their SVGs for programs that draw
  // no SVG.
  for (const QString& candidate : {name, name + "-symbolic", name + "-symbolic.symbolic"}) {
    const QIcon icon = QIcon::fromTheme(candidate);
    if (Drawable(icon)) return icon;
  }
  return {};
}

QIcon ButtonFace(const office::CommandBarButton& button) {
  if (auto picture = button.FacePicture()) {
    const QIcon themed = ThemeFace(office::PictureFileIconName(picture->source));
    if (!themed.isNull()) return themed;
    QImage image;
    if (image.loadFromData(reinterpret_cast<const uchar*>(picture->bytes.data()), static_cast<int>(picture->bytes.size())))
      return QIcon(QPixmap::fromImage(image));
    return UnknownFace();
  }
  const std::int32_t faceId = button.FaceId();
  if (faceId <= 0) return {};
  const QIcon themed = ThemeFace(office::FaceIconName(faceId));
  return themed.isNull() ? UnknownFace() : themed;
}

}  // namespace qv::host::gui
