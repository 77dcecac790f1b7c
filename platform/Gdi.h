#pragma once

// The raster layer the stage, the message area and the blitter draw with: bitmaps,
// drawing contexts and the raster operations on them, after the graphics device
// interface the program was first written for. Handles are plain pointers owned by
// this layer: what Create... makes, Delete... releases. The pixels themselves are the
// raster core's (RasterBitmap.h and beside it); these calls keep their names and forward.

#include <QFont>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>

#include "RasterBitmap.h"
#include "RasterIcon.h"
#include "RasterRuns.h"

// A colour as the program writes it: 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) {
  return c & 0xFF;
}
constexpr int GreenOf(ColorRef c) {
  return (c >> 8) & 0xFF;
}
constexpr int BlueOf(ColorRef c) {
  return (c >> 16) & 0xFF;
}
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);
QRgb ToQRgb(ColorRef c);
ColorRef FromQRgb(QRgb c);

struct GdiBitmap;
struct GdiDc;
struct GdiIcon;
using HBITMAP = GdiBitmap*;
using HDC = GdiDc*;
using HICON = GdiIcon*;

struct GdiRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct BitmapInfo {
  int bmWidth = 0;
  int bmHeight = 0;
  int bmBitsPixel = 0;  // 32 or 1
};

enum RasterOp : uint32_t {
  SRCCOPY = 0x00CC0020,   // destination = source
  SRCAND = 0x008800C6,    // destination = destination AND source
  SRCPAINT = 0x00EE0086,  // destination = destination OR source
};

enum DrawStateType : unsigned {
  DST_ICON = 0x0003,
  DST_BITMAP = 0x0004,
};

enum ImageType : unsigned { IMAGE_ICON = 1 };
enum LoadImageFlags : unsigned {
  LR_VGACOLOR = 0x0080,
  LR_COPYFROMRESOURCE = 0x4000,
};

// A new memory context. Like its model it starts with a 1 x 1 monochrome bitmap selected,
// white background, black text and the default font.
HDC CreateCompatibleDC(HDC reference);
// A colour bitmap of w x h, black, unless dc holds a monochrome bitmap: then monochrome.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// planes 1 and bitsPerPixel 1 give a monochrome bitmap, 32 a colour one; bits may be
// null (all 0, black). Monochrome bits are rows padded to 16 bits, the leftmost pixel in
// the highest bit; colour bits are rows of 0x00RRGGBB words.
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                     const void* bits);
// A colour bitmap holding a copy of image; released with DeleteObject.
HBITMAP CreateBitmapFromImage(const QImage& image);
// Selects bitmap into dc and answers the bitmap it replaced.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
// A bitmap still selected into a context is not deleted, and the answer is false.
bool DeleteObject(HBITMAP bitmap);
bool DeleteDC(HDC dc);

ColorRef SetBkColor(HDC dc, ColorRef color);    // answers the previous colour
ColorRef SetTextColor(HDC dc, ColorRef color);  // answers the previous colour
ColorRef GetBkColor(HDC dc);
ColorRef GetTextColor(HDC dc);
void SetDcFont(HDC dc, const QFont& font);
// Told of every text DrawTextA draws through dc, with the rectangle it was clipped to.
using TextLog = std::function<void(const QString& text, const QRect& box)>;
void SetDcTextLog(HDC dc, TextLog log);
// The bitmap, with every pixel of the context's surface in it (see SetDcPart).
HBITMAP CurrentBitmap(HDC dc);

// A context whose bitmap may hold only a part of its surface's pixels: origin is where the
// bitmap's top-left pixel lies in the surface, and reach is told, before anything draws
// into or reads through the context, of the part of the surface it touches (in the
// surface's pixels, not yet clipped to it), so that the surface can give the bitmap those
// pixels first, and a new origin with them. Positions given to and answered by every call
// here are the surface's.
using DcReach = std::function<void(const QRect& touched)>;
void SetDcReach(HDC dc, DcReach reach);
void SetDcOrigin(HDC dc, QPoint origin);

// Fills info with the bitmap's size; answers the number of bytes written, 0 on failure.
int GetObjectA(HBITMAP bitmap, int size, BitmapInfo* info);

// Copies (sx, sy, w, h) of src to (x, y, w, h) of dst, clipped to both bitmaps.
// Colour to monochrome: a pixel equal to src's background colour becomes 1, any other 0.
// Monochrome to colour: 1 becomes dst's background colour, 0 its text colour.
bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop);

// Scales (sx, sy, sw, sh) of src to w x h at (x, y) of dst by nearest pixel. A negative
// w mirrors left to right: x then names the right-hand destination column, and the
// |w| columns from x leftwards are filled.
bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                uint32_t rop);

// The colour-keyed draw in one pass (RasterKeyed.h): the colour bitmap picture drawn onto
// dst at (x, y), scaled to width x height when both are positive, else at its own size with
// a negative width mirroring, and every pixel of colour key left out. The same pixels as
// the keyed draw's scratch copies, mask, cut and paint. False, drawing nothing, when either
// bitmap is monochrome. With a ground (the context of a colour bitmap of dst's size), the
// drawn block is laid over ground's pixels at the same place instead of dst's, as copying
// it from ground first would, in the same pass; false, drawing nothing, when that cannot be.
bool KeyedBlt(HDC dst, int x, int y, int width, int height, HBITMAP picture, ColorRef key,
              HDC ground = nullptr);
// The same for a picture held as the runs of its colour indexes, read from its runs: the
// pixels KeyedBlt gives for CreateBitmapFromImage(runs.Indexed()).
bool KeyedBltRuns(HDC dst, int x, int y, int width, int height, const raster::IndexRuns& runs,
                  ColorRef key, HDC ground = nullptr);

// DST_BITMAP: handle is an HBITMAP copied at (x, y); DST_ICON: an HICON drawn with its
// own transparency. cx and cy 0 mean the natural size; otherwise only the top-left cx x cy
// of the image is drawn, unscaled. brush, callback and wData are accepted for the shape of
// the call and must be null or 0. An icon is not drawn into a monochrome bitmap.
bool DrawStateA(HDC dc, void* brush, void* callback, void* handle, intptr_t wData, int x, int y,
                int cx, int cy, unsigned flags);

// A copy of icon at cx x cy (IMAGE_ICON), starting from the file's closest image when
// LR_COPYFROMRESOURCE is given.
HICON CopyImage(HICON icon, unsigned type, int cx, int cy, unsigned flags);
bool DestroyIcon(HICON icon);
// An icon made from an image with an alpha channel; released with DestroyIcon.
HICON CreateIconFromImage(const QImage& image, const QList<QImage>& sourceImages = {});

// Plain RGB colours translate to themselves; answers 0 on success.
long OleTranslateColor(ColorRef color, void* palette, ColorRef* out);

// Draws text (code page 932 bytes; length -1: up to its terminating zero) into rect of dc,
// clipped to it, in dc's font and text colour; flags 0 means left and top aligned. Only
// the glyphs are painted. Answers the height of the text drawn. Text goes into colour
// bitmaps only.
// When painted is given, it receives the part of the bitmap the text changed, in pixels of
// the design.
int DrawTextA(HDC dc, const char* text, int length, GdiRect* rect, unsigned flags,
              QRect* painted = nullptr);

// How many contexts, bitmaps and icons are alive, so that tests can see that a drawing
// released everything it made.
int GdiLiveObjects();
