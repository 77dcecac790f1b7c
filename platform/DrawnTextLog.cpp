/*
 * Replays a surface's text in its original order: first a bitmap with the older texts drawn in,
 * then the list of recent ones. Add appends to that list and folds its older half into the bitmap
 * when it grows too long. The bitmap, its device context and the bitmap displaced from it are set
 * up on the first fold and released together.
 */
#include "DrawnTextLog.h"

#include <QPainter>
#include <utility>

#include "Cp932.h"
#include "RasterBitmap.h"

namespace {

void DrawLogged(HDC dc, const DrawnTextLog::Text& drawn) {
  SetDcFont(dc, drawn.font);
  SetTextColor(dc, drawn.colour);
  const QByteArray bytes = ToCp932(drawn.text);
  // QRect's right() and bottom() are the last pixels inside, while GdiRect takes the edges just
  // past them: left 10 and width 20 give right() 29 and an edge of 30.
  GdiRect box{drawn.box.left(), drawn.box.top(), drawn.box.right() + 1, drawn.box.bottom() + 1};
  DrawTextA(dc, bytes.constData(), static_cast<int>(bytes.size()), &box, 0);
}

}  // namespace

DrawnTextLog::DrawnTextLog(int width, int height) : width_(width), height_(height) {}

DrawnTextLog::~DrawnTextLog() {
  ReleaseGround();
}

void DrawnTextLog::Clear(QRgb colour) {
  colour_ = colour;
  texts_.clear();
  ReleaseGround();
}

void DrawnTextLog::Add(Text text) {
  texts_.push_back(std::move(text));
  if (texts_.size() > kMostTexts) FoldOldest();
}

// The 1025th text triggers a fold: the oldest 512 go and 513 stay, so folds are rare.
void DrawnTextLog::FoldOldest() {
  if (groundDc_ == nullptr) {
    groundDc_ = CreateCompatibleDC(nullptr);
    ground_ = CreateCompatibleBitmap(nullptr, width_, height_);
    if (ground_ == nullptr) {  // too large to keep: the oldest texts are simply forgotten
      DeleteDC(std::exchange(groundDc_, nullptr));
    } else {
      // Later folds draw over this same ground, so it is filled only when created.
      ground_->image.fill(colour_);
      replaced_ = SelectObject(groundDc_, ground_);
    }
  }
  const auto folded = texts_.begin() + static_cast<std::ptrdiff_t>(kMostTexts / 2);
  if (groundDc_ != nullptr) {
    for (auto text = texts_.begin(); text != folded; ++text) DrawLogged(groundDc_, *text);
  }
  texts_.erase(texts_.begin(), folded);
}

void DrawnTextLog::ReleaseGround() {
  if (groundDc_ == nullptr) return;
  // The ground is taken out of its device context before it is deleted, as GDI asks.
  SelectObject(groundDc_, replaced_);
  DeleteObject(std::exchange(ground_, nullptr));
  DeleteDC(std::exchange(groundDc_, nullptr));
}

void DrawnTextLog::DrawOnto(HDC dc) const {
  if (groundDc_ != nullptr) {
    QImage& pixels = CurrentBitmap(dc)->image;
    if (pixels.size() == ground_->image.size()) {
      pixels = ground_->image;  // shared until drawn into
    } else {
      QPainter painter(&pixels);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(QRectF(0, 0, width_, height_), ground_->image);
    }
  }
  for (const Text& text : texts_) DrawLogged(dc, text);
}
