#pragma once

#include <QFont>
#include <functional>
#include <optional>

#include "DrawnTextLog.h"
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

  // The size in pixels of the design; the image may hold more pixels than that (below).
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The context that draws into the persistent image.
  HDC hDC() const;
  const QImage& Image() const;
  // The same context, for scratch of which only part is drawn now, every pixel of it before
  // any is read: a surface that holds no pixels then gets pixels for that part alone. Any
  // later draw or read through the context outside the part first gives it all its pixels,
  // the part's in place and its colour elsewhere, as the whole surface would hold them.
  HDC hDCToDrawOver(const QRect& part) const;
  // The part of the surface whose pixels it holds: all of it, a part, or none.
  QRect PixelsHeld() const;

  // A surface filled with one colour holds no pixels until its context or its image is
  // asked for: the game window's hidden surfaces cost memory only once they are drawn
  // on. The colour it holds while it has no pixels, or nothing.
  std::optional<QRgb> PlainColour() const;

  // Device pixels per pixel of the image, 1 unless set. A surface that only text is drawn
  // into keeps its size but can hold its pixels at the display's resolution, so that its
  // text is as sharp as the display allows: the text drawn since the last clear is drawn
  // again at the new resolution. A surface with a picture stays at 1.
  qreal PixelRatio() const;
  void SetPixelRatio(qreal ratio);
  // What is kept of the text drawn since the last clear, to be drawn again.
  const DrawnTextLog& TextLog() const { return texts_; }

  ColorRef BackColor() const { return backColor_; }
  void SetBackColor(ColorRef color);
  ColorRef ForeColor() const;  // the context's text colour
  void SetForeColor(ColorRef color);
  void SetFont(const QFont& font);

  // Fills the image with the background colour; shown at once.
  void Cls();
  // The same, shown when queued events next run rather than at once, for a caller that lets
  // them run before anything else can be seen: what else it changes meanwhile is then shown
  // with it, in one repaint.
  void ClsShownWithEvents();
  // Shows the image as it is now, synchronously.
  void Refresh();
  // The same for the part of the image that area covers, when only that has changed.
  void Refresh(const QRect& area);

  // Loading a picture replaces the image by the background colour with the picture at its
  // own size at the top-left corner (an icon with its own transparency); shown at once.
  // The picture is laid on the image when the image or the context is first asked for, so
  // a picture only ever drawn from (a sprite, a keyed event picture) is never copied.
  void SetPicture(const Picture& picture);
  const Picture& GetPicture() const;
  // The same as SetPicture(load()), but what the surface held is let go before load runs,
  // so that the old picture and the new one are never held at once.
  void ReplacePicture(const std::function<Picture()>& load);
  // The same as SetPicture(load()), done when the picture or the image is first asked for,
  // so that a picture that is never shown is never decoded.
  void SetPictureOnFirstUse(std::function<Picture()> load);
  // Lets the pixels of a picture given by SetPictureOnFirstUse go until the picture or the
  // image is next asked for, when the same load gives them again: a picture read only now
  // and then need not hold its pixels in between. load must give the same pixels each time.
  void ReleasePicture();

  // For a surface with no assigned picture whose image will be drawn over before it is
  // read again (scratch, or just cleared): lets its pixels go, those kept for the next
  // draw too, so that it holds only the colour of its last clear until it is drawn on.
  void LetScratchPixelsGo();
  // The same for scratch drawn over again and again, in parts of one size: its pixels are
  // kept for the next draw, which takes them for the part it draws, wherever that lies.
  void LetScratchGoKeepingPixels();

  // For a visible surface: how to repaint its widget at once (QWidget::repaint).
  void SetRepaint(std::function<void()> repaintNow) { repaintNow_ = std::move(repaintNow); }
  // And how to repaint a part of it, in the image's pixels.
  void SetAreaRepaint(std::function<void(const QRect&)> repaintArea) {
    repaintArea_ = std::move(repaintArea);
  }
  // And how to have it repainted when queued events next run (QWidget::update).
  void SetLaterRepaint(std::function<void()> repaintLater) {
    repaintLater_ = std::move(repaintLater);
  }

 private:
  void FillWithBackColor();
  void GivePixels() const;
  QImage PixelsToDrawOn() const;
  QImage PixelsToDrawOn(QSize size) const;
  // Before a draw or a read through the context touches that part of the surface.
  void Reach(const QRect& touched) const;
  void GiveAllPixels() const;
  void HoldPixelsOf(const QRect& part) const;
  void HoldNoPixels();
  // SetPicture without letting go of what gives the picture.
  void LayPicture(const Picture& picture);
  // Draws picture_ on the image, when the image is first asked for after LayPicture.
  void DrawPictureOnImage() const;
  bool CoveredBy(const Picture& picture) const;
  void RecordText(const QString& text, const QRect& box);
  void LoadPending() const;
  void LetPixelsGo();

  HDC dc_ = nullptr;
  HBITMAP image_ = nullptr;
  HBITMAP replaced_ = nullptr;
  int width_;
  int height_;
  qreal pixelRatio_ = 1;
  // The pixels the last clear took away, kept for the next draw (below).
  mutable QImage spare_;
  // The part of the surface the image's pixels are, when not all of it.
  mutable QRect part_;
  QFont font_;
  DrawnTextLog texts_;
  bool redrawing_ = false;  // the log's texts are being drawn again, not drawn anew
  ColorRef backColor_;
  QRgb plainColour_ = 0;  // what the image is filled with while it holds no pixels
  Picture picture_;
  mutable bool pictureToLay_ = false;  // picture_ is not yet on the image
  std::function<Picture()> pendingLoad_;
  std::function<Picture()> reload_;  // what gives the picture again once released
  std::function<void()> repaintNow_;
  std::function<void(const QRect&)> repaintArea_;
  std::function<void()> repaintLater_;
};
