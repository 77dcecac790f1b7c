#include "PictureButton.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "StoredPicture.h"
#include "WindowScale.h"

namespace {

// The bevel of a button face, as the window system of the design draws it.
constexpr int kBevel = 2;

}  // namespace

PictureButton::PictureButton(const QString& caption, const QImage& face, ColorRef backColor,
                             QWidget* parent)
    : QPushButton(caption, parent),
      face_(face),
      backColor_(RedOf(backColor), GreenOf(backColor), BlueOf(backColor)) {}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect face = rect();
  painter.fillRect(face, backColor_);
  // The picture is centred on the face; a pressed button shows it one pixel lower right,
  // as it does the caption.
  const int shift = isDown() ? 1 : 0;
  painter.save();
  painter.setClipRect(face.adjusted(kBevel, kBevel, -kBevel, -kBevel));
  const qreal scale = ScaleOf(this);
  if (scale == 1) {
    const QPoint origin((width() - face_.width()) / 2 + shift,
                        (height() - face_.height()) / 2 + shift);
    painter.translate(origin);
    DrawStoredPicture(painter, face_, scale, face.translated(-origin));
  } else {
    const QSizeF faceSize = QSizeF(face_.size()) * scale;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(QPointF((width() - faceSize.width()) / 2 + shift,
                              (height() - faceSize.height()) / 2 + shift));
    DrawStoredPicture(painter, face_, scale, QRect());
  }
  painter.restore();
  qDrawWinButton(&painter, face, palette(), isDown(), nullptr);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(face.translated(shift, shift), Qt::AlignCenter, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = face.adjusted(kBevel + 2, kBevel + 2, -kBevel - 2, -kBevel - 2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}
