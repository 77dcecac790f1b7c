#pragma once

#include <QFont>
#include <functional>

#include "Gdi.h"
#include "Picture.h"

// A picture box: a persistent image drawn through its context, a background colour, an
// assigned picture, and, for a visible one, the widget that shows the image.
class Surface {
 public:
  Surface(int width, int height, ColorRef backColor);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const;
  int Height() const;
  // The context that draws into the persistent image.
  HDC hDC() const { return dc_; }
  const QImage& Image() const;

  ColorRef BackColor() const { return backColor_; }
  void SetBackColor(ColorRef color);
  ColorRef ForeColor() const;  // the context's text colour
  void SetForeColor(ColorRef color);
  void SetFont(const QFont& font);

  // Fills the image with the background colour; shown at once.
  void Cls();
  // Shows the image as it is now, synchronously.
  void Refresh();

  // Loading a picture replaces the image by the background colour with the picture at its
  // own size at the top-left corner (an icon with its own transparency); shown at once.
  void SetPicture(const Picture& picture);
  const Picture& GetPicture() const { return picture_; }

  // For a visible surface: how to repaint its widget at once (QWidget::repaint).
  void SetRepaint(std::function<void()> repaintNow) { repaintNow_ = std::move(repaintNow); }

 private:
  void FillWithBackColor();

  HDC dc_ = nullptr;
  HBITMAP image_ = nullptr;
  HBITMAP replaced_ = nullptr;
  ColorRef backColor_;
  Picture picture_;
  std::function<void()> repaintNow_;
};
