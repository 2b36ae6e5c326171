#include "host/gui/button_faces.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "platform/office/button.h"
#include "platform/windows/message_box.h"

namespace qv::host::gui {

namespace {

struct FaceIconEntry {
  std::int32_t faceId;
  QStyle::StandardPixmap pixmap;
};

// The built-in faces a person knows at sight, drawn with the desktop's own
// icons for the same commands.
constexpr FaceIconEntry kStandardFaces[] = {
    {3, QStyle::SP_DialogSaveButton},     {1975, QStyle::SP_DialogSaveButton}, {2989, QStyle::SP_DialogSaveButton},
    {4, QStyle::SP_FileIcon},             {2521, QStyle::SP_FileIcon},         {478, QStyle::SP_TrashIcon},
    {1757, QStyle::SP_FileDialogNewFolder}, {1099, QStyle::SP_FileDialogNewFolder}, {2617, QStyle::SP_ArrowForward},
    {5469, QStyle::SP_ArrowForward},      {1983, QStyle::SP_ArrowForward},     {2575, QStyle::SP_ArrowForward},
    {7095, QStyle::SP_BrowserReload},     {1079, QStyle::SP_DirOpenIcon},      {1665, QStyle::SP_FileDialogNewFolder},
};

// Any other face number: a tile of its own colour with the caption's first
// letter, so that two faces never look alike by accident of one colour.
QIcon NumberedFace(std::int32_t faceId, const std::string& caption) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tile = QColor::fromHsv(static_cast<int>((static_cast<std::uint32_t>(faceId) * 47u) % 360u), 150, 190);
  painter.setBrush(tile);
  painter.setPen(tile.darker(140));
  painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  const std::string shown = win::StripAccessKey(caption);
  if (!shown.empty()) {
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(shown.substr(0, 1).c_str()).toUpper());
  }
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

QIcon ButtonFace(const office::CommandBarButton& button) {
  if (auto picture = button.FacePicture()) {
    QImage image;
    if (image.loadFromData(reinterpret_cast<const uchar*>(picture->bytes.data()), static_cast<int>(picture->bytes.size())))
      return QIcon(QPixmap::fromImage(image));
  }
  const std::int32_t faceId = button.FaceId();
  if (faceId <= 0) return {};
  for (const auto& entry : kStandardFaces) {
    if (entry.faceId == faceId) return QApplication::style()->standardIcon(entry.pixmap);
  }
  return NumberedFace(faceId, button.Caption());
}

}  // namespace qv::host::gui
