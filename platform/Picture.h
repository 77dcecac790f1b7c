#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "Gdi.h"
#include "RasterRuns.h"

enum class PictureKind : int { None = 0, Bitmap = 1, Metafile = 2, Icon = 3 };

// A picture as a picture box holds it: its kind and its platform handle.
class Picture {
 public:
  Picture() = default;
  static Picture FromBitmap(HBITMAP bitmap);  // takes ownership
  static Picture FromIcon(HICON icon);        // takes ownership
  static Picture Metafile();                  // a kind the blitter does not draw
  // A bitmap held as the runs of its colour indexes (raster::IndexRuns): its 32-bit pixels,
  // the same as CreateBitmapFromImage(runs->Indexed()) gives, are made only when its bitmap
  // is first asked for, and kept as long as the picture.
  static Picture FromRuns(std::shared_ptr<const raster::IndexRuns> runs);
  // The same for a bitmap given as a byte a pixel and its table (QImage::Format_Indexed8).
  static Picture FromIndexed(const QImage& indexed);

  PictureKind Type() const { return kind_; }
  // The bitmap or icon handle; null for no picture and for a metafile.
  void* Handle() const;
  HBITMAP Bitmap() const;
  HICON Icon() const;
  // The runs of the bitmap's colour indexes, when it is held so; null otherwise. Reading
  // them leaves the 32-bit pixels unmade.
  const std::shared_ptr<const raster::IndexRuns>& Runs() const;
  int Width() const;
  int Height() const;

 private:
  PictureKind kind_ = PictureKind::None;
  struct RunsBitmap {
    std::shared_ptr<const raster::IndexRuns> runs;
    std::shared_ptr<GdiBitmap> pixels;  // made when first asked for
  };
  std::shared_ptr<GdiBitmap> bitmap_;
  std::shared_ptr<RunsBitmap> runs_;
  std::shared_ptr<GdiIcon> icon_;
};

// Loads a picture file whose format is told by its content: BMP, GIF, JPEG or icon (ICO).
// A missing file, or one that is no regular file of a picture's size, is error 53; a file
// that is none of those formats, or that would cost more to decode than any picture may
// (too many pixels or icon images), is error 481.
Picture LoadPicture(const QString& path);
// The same, but a GIF whose pixels are exactly its colour table's comes as the runs of its
// indexes (Picture::FromRuns), read straight from the file: for a picture that is kept so.
Picture LoadPictureAsIndexes(const QString& path);

// Raises what LoadPicture would for a missing file or one that says it is no picture, or
// too large a one, without decoding it. A file that says it is a picture but whose pixels
// are broken is found only when it is loaded.
void CheckPictureFile(const QString& path);
