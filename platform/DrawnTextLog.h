#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "Gdi.h"

// The text drawn into a surface since its last clear, kept so that the surface can draw
// it again when its pixels change resolution. Read-on messages overdraw one another
// without a clear, so the log keeps only the texts drawn last; the older ones are folded
// into a ground of the surface's own size at one pixel per pixel, in the order they were
// drawn. Drawn again at that resolution, ground and log give exactly the pixels the texts
// gave when first drawn; at another resolution the ground is scaled and only the texts
// of the log are sharp.
class DrawnTextLog {
 public:
  struct Text {
    QString text;
    QRect box;
    QFont font;
    ColorRef colour;
  };

  // The most texts the log holds before it folds the older half into the ground.
  static constexpr size_t kMostTexts = 1024;

  DrawnTextLog(int width, int height);
  ~DrawnTextLog();
  DrawnTextLog(const DrawnTextLog&) = delete;
  DrawnTextLog& operator=(const DrawnTextLog&) = delete;

  // The surface was filled with colour: nothing drawn is kept.
  void Clear(QRgb colour);
  void Add(Text text);
  // Draws the ground and the texts onto dc, whose bitmap holds the colour of the last
  // clear at any resolution. The text colour and font of dc are left as the last text's.
  void DrawOnto(HDC dc) const;

  size_t TextsKept() const { return texts_.size(); }
  bool HasGround() const { return groundDc_ != nullptr; }

 private:
  void FoldOldest();
  void ReleaseGround();

  int width_;
  int height_;
  QRgb colour_ = 0;
  std::vector<Text> texts_;
  HDC groundDc_ = nullptr;
  HBITMAP ground_ = nullptr;
  HBITMAP replaced_ = nullptr;
};
