#pragma once

#include <QString>
#include <memory>

#include "Gdi.h"

enum class PictureKind : int { None = 0, Bitmap = 1, Metafile = 2, Icon = 3 };

// A picture as a picture box holds it: its kind and its platform handle.
class Picture {
 public:
  Picture() = default;
  static Picture FromBitmap(HBITMAP bitmap);  // takes ownership
  static Picture FromIcon(HICON icon);        // takes ownership
  static Picture Metafile();                  // a kind the blitter does not draw

  PictureKind Type() const { return kind_; }
  // The bitmap or icon handle; null for no picture and for a metafile.
  void* Handle() const;
  HBITMAP Bitmap() const;
  HICON Icon() const;
  int Width() const;
  int Height() const;

 private:
  PictureKind kind_ = PictureKind::None;
  std::shared_ptr<GdiBitmap> bitmap_;
  std::shared_ptr<GdiIcon> icon_;
};

// Loads a picture file whose format is told by its content: BMP, GIF, JPEG or icon (ICO).
// A missing file, or one that is no regular file of a picture's size, is error 53; a file
// that is none of those formats, or that would cost more to decode than any picture may
// (too many pixels or icon images), is error 481.
Picture LoadPicture(const QString& path);

// Raises what LoadPicture would for a missing file or one that says it is no picture, or
// too large a one, without decoding it. A file that says it is a picture but whose pixels
// are broken is found only when it is loaded.
void CheckPictureFile(const QString& path);
