#include "Surface.h"

#include <QList>
#include <utility>

#include "Cp932.h"

namespace {

// A picture box filled with its background colour shares its pixels with every other
// plain one of the same size and colour until something is drawn into it: the game
// window's 23 sprite surfaces cost memory only once a roster loads a picture into them.
// An image that no surface shares any longer is let go.
QImage PlainImage(int width, int height, QRgb colour, qreal ratio) {
  constexpr qsizetype kKept = 8;
  static QList<QImage> kept;
  kept.removeIf([](const QImage& image) { return image.isDetached(); });
  const int pixelWidth = qRound(width * ratio);
  const int pixelHeight = qRound(height * ratio);
  for (const QImage& image : kept) {
    if (image.width() == pixelWidth && image.height() == pixelHeight &&
        image.devicePixelRatio() == ratio && image.pixel(0, 0) == colour) {
      return image;
    }
  }
  QImage image(pixelWidth, pixelHeight, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(colour);
  if (kept.size() == kKept) kept.removeFirst();
  kept.append(image);
  return image;
}

}  // namespace

Surface::Surface(int width, int height, ColorRef backColor)
    : width_(width), height_(height), backColor_(backColor) {
  dc_ = CreateCompatibleDC(nullptr);
  // A null reference makes a colour bitmap, whatever the new context holds.
  image_ = CreateCompatibleBitmap(nullptr, width, height);
  replaced_ = SelectObject(dc_, image_);
  SetBkColor(dc_, backColor_);
  SetDcTextLog(dc_, [this](const QString& text, const QRect& box) { RecordText(text, box); });
  FillWithBackColor();
}

Surface::~Surface() {
  SelectObject(dc_, replaced_);
  DeleteObject(image_);
  DeleteDC(dc_);
}

HDC Surface::hDC() const {
  LoadPending();
  return dc_;
}

const QImage& Surface::Image() const {
  LoadPending();
  return image_->image;
}

const Picture& Surface::GetPicture() const {
  LoadPending();
  return picture_;
}

void Surface::SetPictureOnFirstUse(std::function<Picture()> load) {
  pendingLoad_ = std::move(load);
}

// Loading the picture now is what the surface would have looked like all along, so it may
// happen behind a const accessor.
void Surface::LoadPending() const {
  if (!pendingLoad_) return;
  const std::function<Picture()> load = std::exchange(const_cast<Surface*>(this)->pendingLoad_, {});
  const_cast<Surface*>(this)->SetPicture(load());
}

void Surface::SetBackColor(ColorRef color) {
  LoadPending();  // the picture is laid on the colour the surface had when it was given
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
  font_ = font;
  SetDcFont(dc_, font);
}

void Surface::FillWithBackColor() {
  image_->image = PlainImage(width_, height_, ToQRgb(backColor_), pixelRatio_);
  drawnTexts_.clear();
}

void Surface::RecordText(const QString& text, const QRect& box) {
  // A message's characters, each drawn once: bounded by what a clear wipes away.
  drawnTexts_.push_back(DrawnText{text, box, font_, ForeColor()});
}

qreal Surface::PixelRatio() const {
  return pixelRatio_;
}

void Surface::SetPixelRatio(qreal ratio) {
  if (ratio <= 0 || ratio == pixelRatio_ || picture_.Type() != PictureKind::None) return;
  pixelRatio_ = ratio;
  std::vector<DrawnText> texts;
  texts.swap(drawnTexts_);
  FillWithBackColor();
  const ColorRef colour = ForeColor();
  for (const DrawnText& drawn : texts) {
    SetDcFont(dc_, drawn.font);
    SetTextColor(dc_, drawn.colour);
    const QByteArray bytes = ToCp932(drawn.text);
    GdiRect box{drawn.box.left(), drawn.box.top(), drawn.box.right() + 1, drawn.box.bottom() + 1};
    DrawTextA(dc_, bytes.constData(), static_cast<int>(bytes.size()), &box, 0);
  }
  SetDcFont(dc_, font_);
  SetTextColor(dc_, colour);
}

void Surface::Cls() {
  LoadPending();
  FillWithBackColor();
  Refresh();
}

void Surface::Refresh() {
  if (repaintNow_) repaintNow_();
}

void Surface::Refresh(const QRect& area) {
  if (area.isEmpty()) return;
  if (repaintArea_) {
    repaintArea_(area);
  } else {
    Refresh();
  }
}

void Surface::SetPicture(const Picture& picture) {
  pendingLoad_ = {};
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
