#include "Surface.h"

Surface::Surface(int width, int height, ColorRef backColor) : backColor_(backColor) {
  dc_ = CreateCompatibleDC(nullptr);
  // A null reference makes a colour bitmap, whatever the new context holds.
  image_ = CreateCompatibleBitmap(nullptr, width, height);
  replaced_ = SelectObject(dc_, image_);
  SetBkColor(dc_, backColor_);
  image_->image.fill(ToQRgb(backColor_));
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

void Surface::Cls() {
  image_->image.fill(ToQRgb(backColor_));
  Refresh();
}

void Surface::Refresh() {
  if (repaintNow_) repaintNow_();
}

void Surface::SetPicture(const Picture& picture) {
  picture_ = picture;
  image_->image.fill(ToQRgb(backColor_));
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
