#include "PictureButton.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "StoredPicture.h"
#include "WindowScale.h"

namespace {

// The bevel of a button face, as the window system of the design draws it.
constexpr int kBevel = 2;

// The bevel of a face shown at scale: at a whole scale, drawn at the design's
// size and enlarged pixel for pixel, so that each of its lines is as many
// pixels wide as the scale; drawn at the scaled size, its lines would stay one
// pixel wide.
void DrawBevel(QPainter& painter, const QRect& face, const QPalette& palette, bool down,
               qreal scale) {
  const int whole = qRound(scale);
  if (whole < 2 || scale != whole || face.width() % whole != 0 || face.height() % whole != 0) {
    qDrawWinButton(&painter, face, palette, down, nullptr);
    return;
  }
  QImage design(face.size() / whole, QImage::Format_ARGB32_Premultiplied);
  design.fill(Qt::transparent);
  {
    QPainter onDesign(&design);
    qDrawWinButton(&onDesign, design.rect(), palette, down, nullptr);
  }
  painter.drawImage(face, design);
}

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
  // The picture is centred on the face; a pressed button shows it one pixel of
  // the design lower right, as it does the caption.
  const qreal scale = ScaleOf(this);
  const int shift = isDown() ? std::max(1, qRound(scale)) : 0;
  painter.save();
  painter.setClipRect(face.adjusted(kBevel, kBevel, -kBevel, -kBevel));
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
  DrawBevel(painter, face, palette(), isDown(), scale);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(face.translated(shift, shift), Qt::AlignCenter, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    const int inset = qRound((kBevel + 2) * scale);
    focus.rect = face.adjusted(inset, inset, -inset, -inset);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}
