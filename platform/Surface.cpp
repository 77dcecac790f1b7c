#include "Surface.h"

#include <QList>

namespace {

// A picture box filled with its background colour shares its pixels with every other
// plain one of the same size and colour until something is drawn into it: the game
// window's 23 sprite surfaces cost memory only once a roster loads a picture into them.
QImage PlainImage(int width, int height, QRgb colour) {
  constexpr qsizetype kKept = 8;
  static QList<QImage> kept;
  for (const QImage& image : kept) {
    if (image.width() == width && image.height() == height && image.pixel(0, 0) == colour) {
      return image;
    }
  }
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  if (kept.size() == kKept) kept.removeFirst();
  kept.append(image);
  return image;
}

}  // namespace

Surface::Surface(int width, int height, ColorRef backColor) : backColor_(backColor) {
  dc_ = CreateCompatibleDC(nullptr);
  // A null reference makes a colour bitmap, whatever the new context holds.
  image_ = CreateCompatibleBitmap(nullptr, width, height);
  replaced_ = SelectObject(dc_, image_);
  SetBkColor(dc_, backColor_);
  FillWithBackColor();
}

Surface::~Surface() {
  SelectObject(dc_, replaced_);
  DeleteObject(image_);
  DeleteDC(dc_);
}

int Surface::Width() const {
  return image_->image.width();
}
int Surface::Height() const {
  return image_->image.height();
}
const QImage& Surface::Image() const {
  return image_->image;
}

void Surface::SetBackColor(ColorRef color) {
  backColor_ = color;
  SetBkColor(dc_, color);
}

ColorRef Surface::ForeColor() const {
  return GetTextColor(dc_);
}
void Surface::SetForeColor(ColorRef color) {
  SetTextColor(dc_, color);
}
void Surface::SetFont(const QFont& font) {
  SetDcFont(dc_, font);
}

void Surface::FillWithBackColor() {
  image_->image = PlainImage(Width(), Height(), ToQRgb(backColor_));
}

void Surface::Cls() {
  FillWithBackColor();
  Refresh();
}

void Surface::Refresh() {
  if (repaintNow_) repaintNow_();
}

void Surface::SetPicture(const Picture& picture) {
  picture_ = picture;
  FillWithBackColor();
  switch (picture_.Type()) {
    case PictureKind::Bitmap:
      DrawStateA(dc_, nullptr, nullptr, picture_.Handle(), 0, 0, 0, 0, 0, DST_BITMAP);
      break;
    case PictureKind::Icon:
      DrawStateA(dc_, nullptr, nullptr, picture_.Handle(), 0, 0, 0, 0, 0, DST_ICON);
      break;
    case PictureKind::None:
    case PictureKind::Metafile:
      break;
  }
  Refresh();
}
