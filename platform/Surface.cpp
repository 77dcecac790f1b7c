#include "Surface.h"

#include <cstring>
#include <utility>

Surface::Surface(int width, int height, ColorRef backColor)
    : width_(width), height_(height), texts_(width, height), backColor_(backColor) {
  dc_ = CreateCompatibleDC(nullptr);
  // A null reference makes a colour bitmap, whatever the new context holds. Its pixels
  // come when they are first needed: until then the surface holds its colour (below).
  image_ = CreateCompatibleBitmap(nullptr, 1, 1);
  replaced_ = SelectObject(dc_, image_);
  SetBkColor(dc_, backColor_);
  SetDcTextLog(dc_, [this](const QString& text, const QRect& box) { RecordText(text, box); });
  SetDcReach(dc_, [this](const QRect& touched) { Reach(touched); });
  FillWithBackColor();
}

Surface::~Surface() {
  SelectObject(dc_, replaced_);
  DeleteObject(image_);
  DeleteDC(dc_);
}

HDC Surface::hDC() const {
  LoadPending();
  GivePixels();
  return dc_;
}

const QImage& Surface::Image() const {
  LoadPending();
  GivePixels();
  return image_->image;
}

HDC Surface::hDCToDrawOver(const QRect& part) const {
  LoadPending();
  const QRect inside = part & QRect(0, 0, width_, height_);
  if (image_->image.isNull() && !pictureToLay_ && pixelRatio_ == 1 && !inside.isEmpty()) {
    image_->image = PixelsToDrawOn(inside.size());  // the caller draws over them
    HoldPixelsOf(inside);
  } else {
    Reach(inside);
  }
  return dc_;
}

QRect Surface::PixelsHeld() const {
  if (image_->image.isNull()) return QRect();
  return part_.isNull() ? QRect(0, 0, width_, height_) : part_;
}

void Surface::HoldPixelsOf(const QRect& part) const {
  part_ = part == QRect(0, 0, width_, height_) ? QRect() : part;
  SetDcOrigin(dc_, part_.topLeft());
}

// The surface holds only its colour until it is next drawn on or read.
void Surface::HoldNoPixels() {
  image_->image = QImage();
  HoldPixelsOf(QRect());
}

void Surface::Reach(const QRect& touched) const {
  LoadPending();
  if (image_->image.isNull() || pictureToLay_) return GivePixels();
  if (part_.isNull()) return;
  const QRect inside = touched & QRect(0, 0, width_, height_);
  if (!inside.isEmpty() && !part_.contains(inside)) GiveAllPixels();
}

// The part held so far in place, the surface's colour around it.
void Surface::GiveAllPixels() const {
  QImage whole = PixelsToDrawOn(QSize(width_, height_));
  whole.fill(plainColour_);
  const QImage& part = image_->image;
  const auto rowBytes = static_cast<size_t>(part.width()) * sizeof(QRgb);
  for (int y = 0; y < part.height(); ++y) {
    std::memcpy(raster::ColourRow(whole, part_.top() + y) + part_.left(),
                raster::ColourRow(part, y), rowBytes);
  }
  image_->image = std::move(whole);
  HoldPixelsOf(QRect());
}

std::optional<QRgb> Surface::PlainColour() const {
  LoadPending();
  if (!image_->image.isNull() || pictureToLay_) return std::nullopt;
  return plainColour_;
}

const Picture& Surface::GetPicture() const {
  LoadPending();
  return picture_;
}

void Surface::SetPictureOnFirstUse(std::function<Picture()> load) {
  pendingLoad_ = load;
  reload_ = std::move(load);
}

void Surface::ReleasePicture() {
  if (!reload_ || pendingLoad_) return;
  LetPixelsGo();
  pendingLoad_ = reload_;
}

void Surface::ReplacePicture(const std::function<Picture()>& load) {
  pendingLoad_ = {};
  reload_ = {};
  LetPixelsGo();
  LayPicture(load());
}

void Surface::LetPixelsGo() {
  picture_ = Picture();
  pictureToLay_ = false;
  HoldNoPixels();
  spare_ = QImage();
}

void Surface::LetScratchPixelsGo() {
  // With no picture, letting go of the picture lets go of the pixels alone.
  if (picture_.Type() != PictureKind::None || pendingLoad_ || reload_) return;
  LetPixelsGo();
}

void Surface::LetScratchGoKeepingPixels() {
  QImage& image = image_->image;
  QImage kept = raster::OwnsItsPixels(image) ? image : QImage();
  LetScratchPixelsGo();
  if (image.isNull()) spare_ = std::move(kept);
}

// Loading the picture now is what the surface would have looked like all along, so it may
// happen behind a const accessor; so may giving a plain surface the pixels of its colour.
void Surface::LoadPending() const {
  if (!pendingLoad_) return;
  auto* self = const_cast<Surface*>(this);
  const std::function<Picture()> load = std::exchange(self->pendingLoad_, {});
  self->LetPixelsGo();
  self->LayPicture(load());  // reload_ stays, to give the picture again once released
}

void Surface::GivePixels() const {
  QImage& image = image_->image;
  if (!image.isNull()) {
    if (!part_.isNull()) GiveAllPixels();
    return;
  }
  if (std::exchange(pictureToLay_, false)) {
    DrawPictureOnImage();
    return;
  }
  image = PixelsToDrawOn();
  image.fill(plainColour_);
}

// The pixels the last clear took away when they fit, else new ones: either way, what
// they hold is to be drawn over.
QImage Surface::PixelsToDrawOn() const {
  return PixelsToDrawOn(QSize(qRound(width_ * pixelRatio_), qRound(height_ * pixelRatio_)));
}

QImage Surface::PixelsToDrawOn(QSize size) const {
  QImage pixels;
  if (spare_.size() == size && spare_.format() == QImage::Format_RGB32) {
    pixels = std::exchange(spare_, QImage());
  } else {
    spare_ = QImage();
    pixels = raster::NewPixels(size, QImage::Format_RGB32);
  }
  pixels.setDevicePixelRatio(pixelRatio_);
  return pixels;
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
  plainColour_ = ToQRgb(backColor_);
  pictureToLay_ = false;
  // The message area is cleared and drawn into again for every message: pixels of its own
  // are kept for that next draw, which would otherwise map and clear fresh memory and set
  // up a new paint engine each time. Pixels shared with another image are let go.
  QImage& image = image_->image;
  if (raster::OwnsItsPixels(image)) spare_ = std::move(image);
  HoldNoPixels();
  texts_.Clear(plainColour_);
}

void Surface::RecordText(const QString& text, const QRect& box) {
  if (redrawing_) return;
  texts_.Add(DrawnTextLog::Text{text, box, font_, ForeColor()});
}

qreal Surface::PixelRatio() const {
  return pixelRatio_;
}

void Surface::SetPixelRatio(qreal ratio) {
  if (ratio <= 0 || ratio == pixelRatio_ || picture_.Type() != PictureKind::None) return;
  pixelRatio_ = ratio;
  HoldNoPixels();  // the colour of the last clear, at the new resolution
  spare_ = QImage();
  if (texts_.TextsKept() == 0 && !texts_.HasGround()) return;
  const ColorRef colour = ForeColor();
  GivePixels();
  redrawing_ = true;
  texts_.DrawOnto(dc_);
  redrawing_ = false;
  SetDcFont(dc_, font_);
  SetTextColor(dc_, colour);
}

void Surface::Cls() {
  LoadPending();
  FillWithBackColor();
  Refresh();
}

void Surface::ClsShownWithEvents() {
  if (!repaintLater_) return Cls();
  LoadPending();
  FillWithBackColor();
  repaintLater_();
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

// A bitmap at least as large as the image replaces every pixel of the colour it is laid on.
bool Surface::CoveredBy(const Picture& picture) const {
  return picture.Type() == PictureKind::Bitmap && pixelRatio_ == 1 && picture.Width() >= width_ &&
         picture.Height() >= height_;
}

void Surface::SetPicture(const Picture& picture) {
  pendingLoad_ = {};
  reload_ = {};
  LayPicture(picture);
}

void Surface::LayPicture(const Picture& picture) {
  picture_ = picture;
  FillWithBackColor();
  pictureToLay_ = picture_.Type() == PictureKind::Bitmap || picture_.Type() == PictureKind::Icon;
  Refresh();
}

void Surface::DrawPictureOnImage() const {
  // Pixels about to be covered need no colour first: the picture is copied over them, or
  // shares its pixels with the image when it has the image's width.
  if (CoveredBy(picture_)) {
    image_->image = PixelsToDrawOn();
  } else {
    GivePixels();
  }
  DrawStateA(dc_, nullptr, nullptr, picture_.Handle(), 0, 0, 0, 0, 0,
             picture_.Type() == PictureKind::Bitmap ? DST_BITMAP : DST_ICON);
}
