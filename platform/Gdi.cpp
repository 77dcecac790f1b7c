#include "Gdi.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "Cp932.h"
#include "RasterBlit.h"
#include "RasterIcon.h"
#include "RasterKeyed.h"
#include "RasterText.h"

// The calls of the drawing API, each a short forwarder onto the raster core (RasterBitmap,
// RasterClip, RasterBlit, RasterIcon): this file holds the contexts and the objects'
// bookkeeping, the core holds the pixels.

using raster::kBitZero;
using raster::kRgbBits;

struct GdiDc {
  HBITMAP bitmap = nullptr;
  ColorRef back = kWhite;
  ColorRef text = kBlack;
  raster::TextFont font;
  TextLog textLog;
  QPoint origin;  // where the bitmap lies in the context's surface
  DcReach reach;
};

namespace {

// Only the type bits of DrawStateA's flags choose what is drawn; state effects are not used.
constexpr unsigned kDrawStateTypeBits = 0x000F;
// Monochrome rows handed to CreateBitmap are padded to 16 bits.
constexpr int kMonoRowAlignBits = 16;
// OleTranslateColor's answers, as the component object model numbers them.
constexpr long kOk = 0;
constexpr long kInvalidArgument = static_cast<int32_t>(0x80070057u);
// The high byte of a colour says how to read it: 0x00 plain RGB, 0x02 RGB relative to a
// palette (with no palette, the RGB itself); anything else needs a palette or a system
// colour table this program never uses.
constexpr unsigned kPlainRgb = 0x00;
constexpr unsigned kPaletteRelativeRgb = 0x02;

int liveObjects = 0;

// Wider than any surface: what reaching every pixel of one asks for.
constexpr int kFar = 1 << 28;
const QRect kEverywhere(-kFar, -kFar, 2 * kFar, 2 * kFar);

// The one way every call below reaches a context's pixels: its bitmap, made to hold the
// part of the surface the call touches first. A position in the surface is then Local's in
// the bitmap, read once every context of the call has been reached.
GdiBitmap& PixelsFor(GdiDc& dc, const QRect& touched) {
  if (dc.reach) dc.reach(touched);
  return *dc.bitmap;
}

QPoint Local(const GdiDc& dc, int x, int y) {
  return QPoint(x, y) - dc.origin;
}

// The pixels a scaled copy fills: a negative length mirrors, its position naming the last.
QRect ScaledBlock(int x, int y, int width, int height) {
  return QRect(width < 0 ? x + width + 1 : x, height < 0 ? y + height + 1 : y, std::abs(width),
               std::abs(height));
}

// The block a keyed draw fills: width x height when both are positive, else the picture's
// own size.
QRect KeyedBlock(int x, int y, int width, int height, QSize picture) {
  if (width > 0 && height > 0) return QRect(x, y, width, height);
  return QRect(QPoint(x, y), picture);
}

// The ground's pixels as the keyed rows read them, at dst's place in the surface: the
// ground itself when both hold the same part, else a view of the part of it that dst's
// bitmap covers (the same rows, read in place), also where that part starts at the
// ground's own origin, as the left slot's column does. Left as it is when the ground does
// not hold that part, which the keyed draw then refuses.
const GdiBitmap* GroundFor(const GdiDc& dst, GdiDc* ground, std::optional<GdiBitmap>& view) {
  if (ground == nullptr) return nullptr;
  const QSize size = dst.bitmap->image.size();
  const GdiBitmap& under = PixelsFor(*ground, QRect(dst.origin, size));
  const QPoint offset = dst.origin - ground->origin;
  const QImage& pixels = under.image;
  const bool alike = offset.isNull() && pixels.size() == size;
  if (alike || !pixels.rect().contains(QRect(offset, size))) return &under;
  const uchar* first = pixels.constScanLine(offset.y()) + offset.x() * pixels.depth() / 8;
  view.emplace(
      GdiBitmap{QImage(first, size.width(), size.height(), pixels.bytesPerLine(), pixels.format()),
                under.monochrome});
  return &*view;
}

// The 1 x 1 monochrome bitmap a new context starts with. Shared by every context and never
// deleted or counted, as its model's stock bitmap is.
GdiBitmap* StockBitmap() {
  static GdiBitmap stock = [] {
    GdiBitmap bitmap{QImage(1, 1, QImage::Format_Grayscale8), true};
    bitmap.image.fill(kBitZero);
    return bitmap;
  }();
  return &stock;
}

// A null image is the system refusing the memory: no handle, as the caller expects then.
HBITMAP NewBitmap(QImage image, bool monochrome) {
  if (image.isNull()) return nullptr;
  ++liveObjects;
  return new GdiBitmap{std::move(image), monochrome};
}

HBITMAP NewBlackBitmap(int width, int height, bool monochrome) {
  return NewBitmap(raster::BlackImage(width, height, monochrome), monochrome);
}

std::optional<raster::Combine> CombineOf(uint32_t rop) {
  switch (rop) {
    case SRCCOPY:
      return raster::Combine::Copy;
    case SRCAND:
      return raster::Combine::And;
    case SRCPAINT:
      return raster::Combine::Or;
    default:
      return std::nullopt;
  }
}

raster::CopyColours ColoursOf(const GdiDc& dst, const GdiDc& src) {
  return {ToQRgb(src.back), ToQRgb(dst.back), ToQRgb(dst.text)};
}

bool DrawBitmapAt(GdiDc& dc, const GdiBitmap& bitmap, int x, int y, int width, int height) {
  GdiBitmap& pixels = PixelsFor(dc, QRect(x, y, width, height));
  const QPoint at = Local(dc, x, y);
  const raster::Span columns =
      raster::ClipSpan(at.x(), 0, width, pixels.image.width(), bitmap.image.width());
  const raster::Span rows =
      raster::ClipSpan(at.y(), 0, height, pixels.image.height(), bitmap.image.height());
  if (columns.length <= 0 || rows.length <= 0) return true;
  // The bitmap is read as if selected into a fresh context, whose background is white.
  const raster::CopyColours colours{ToQRgb(kWhite), ToQRgb(dc.back), ToQRgb(dc.text)};
  raster::Blit(pixels, colours, bitmap,
               {columns.dst, rows.dst, columns.src, rows.src, columns.length, rows.length},
               raster::Combine::Copy);
  return true;
}

}  // namespace

QRgb ToQRgb(ColorRef c) {
  return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}
ColorRef FromQRgb(QRgb c) {
  return Rgb(qRed(c), qGreen(c), qBlue(c));
}

// ---- Objects -------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) {
  ++liveObjects;
  auto* dc = new GdiDc;
  dc->bitmap = StockBitmap();
  return dc;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  const bool monochrome = dc != nullptr && dc->bitmap->monochrome;
  return NewBlackBitmap(width, height, monochrome);
}

HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                     const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
  const bool monochrome = bitsPerPixel == 1;
  HBITMAP bitmap = NewBlackBitmap(width, height, monochrome);
  if (bitmap == nullptr || bits == nullptr) return bitmap;
  raster::OwnPixels(*bitmap, true);
  const auto* in = static_cast<const uchar*>(bits);
  if (monochrome) {
    const int stride = (width + kMonoRowAlignBits - 1) / kMonoRowAlignBits * 2;
    for (int y = 0; y < height; ++y) {
      uchar* out = bitmap->image.scanLine(y);
      const uchar* row = in + static_cast<qsizetype>(y) * stride;
      for (int x = 0; x < width; ++x) {
        out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? raster::kBitOne : kBitZero;
      }
    }
  } else {
    const qsizetype stride = static_cast<qsizetype>(width) * 4;
    for (int y = 0; y < height; ++y) {
      QRgb* out = raster::ColourRow(bitmap->image, y);
      std::memcpy(out, in + y * stride, static_cast<size_t>(stride));
      for (int x = 0; x < width; ++x) out[x] |= raster::kOpaqueBlack;
    }
  }
  return bitmap;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  return NewBitmap(raster::ConvertedPixels(image, QImage::Format_RGB32), false);
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  if (dc == nullptr || bitmap == nullptr) return nullptr;
  const bool stock = bitmap == StockBitmap();
  if (!stock && bitmap->selectedInto != nullptr && bitmap->selectedInto != dc) return nullptr;
  HBITMAP replaced = dc->bitmap;
  if (replaced != StockBitmap()) replaced->selectedInto = nullptr;
  dc->bitmap = bitmap;
  if (!stock) bitmap->selectedInto = dc;
  return replaced;
}

bool DeleteObject(HBITMAP bitmap) {
  if (bitmap == nullptr || bitmap->selectedInto != nullptr) return false;
  if (bitmap == StockBitmap()) return true;
  --liveObjects;
  delete bitmap;
  return true;
}

bool DeleteDC(HDC dc) {
  if (dc == nullptr) return false;
  if (dc->bitmap != StockBitmap()) dc->bitmap->selectedInto = nullptr;
  --liveObjects;
  delete dc;
  return true;
}

ColorRef SetBkColor(HDC dc, ColorRef color) {
  if (dc == nullptr) return kBlack;
  return std::exchange(dc->back, color);
}

ColorRef SetTextColor(HDC dc, ColorRef color) {
  if (dc == nullptr) return kBlack;
  return std::exchange(dc->text, color);
}

ColorRef GetBkColor(HDC dc) {
  return dc != nullptr ? dc->back : kBlack;
}
ColorRef GetTextColor(HDC dc) {
  return dc != nullptr ? dc->text : kBlack;
}

void SetDcFont(HDC dc, const QFont& font) {
  if (dc != nullptr) dc->font.Set(font);
}

void SetDcTextLog(HDC dc, TextLog log) {
  if (dc != nullptr) dc->textLog = std::move(log);
}

HBITMAP CurrentBitmap(HDC dc) {
  if (dc == nullptr) return nullptr;
  return &PixelsFor(*dc, kEverywhere);
}

void SetDcReach(HDC dc, DcReach reach) {
  if (dc != nullptr) dc->reach = std::move(reach);
}

void SetDcOrigin(HDC dc, QPoint origin) {
  if (dc != nullptr) dc->origin = origin;
}

int GetObjectA(HBITMAP bitmap, int size, BitmapInfo* info) {
  if (bitmap == nullptr || info == nullptr || size < static_cast<int>(sizeof(BitmapInfo))) return 0;
  info->bmWidth = bitmap->image.width();
  info->bmHeight = bitmap->image.height();
  info->bmBitsPixel = bitmap->monochrome ? 1 : 32;
  return static_cast<int>(sizeof(BitmapInfo));
}

int GdiLiveObjects() {
  return liveObjects;
}

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop) {
  const std::optional<raster::Combine> op = CombineOf(rop);
  if (dst == nullptr || src == nullptr || !op) return false;
  GdiBitmap& to = PixelsFor(*dst, QRect(x, y, w, h));
  const GdiBitmap& from = PixelsFor(*src, QRect(sx, sy, w, h));
  const QPoint at = Local(*dst, x, y), fromAt = Local(*src, sx, sy);
  const raster::Span columns =
      raster::ClipSpan(at.x(), fromAt.x(), w, to.image.width(), from.image.width());
  const raster::Span rows =
      raster::ClipSpan(at.y(), fromAt.y(), h, to.image.height(), from.image.height());
  if (columns.length > 0 && rows.length > 0) {
    raster::Blit(to, ColoursOf(*dst, *src), from,
                 raster::UnscaledCopy{columns.dst, rows.dst, columns.src, rows.src, columns.length,
                                      rows.length},
                 *op);
  }
  return true;
}

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                uint32_t rop) {
  const std::optional<raster::Combine> op = CombineOf(rop);
  if (dst == nullptr || src == nullptr || !op) return false;
  // Same size, same direction: nothing to scale, so the straight copy does it.
  if (w > 0 && h > 0 && w == sw && h == sh) return BitBlt(dst, x, y, w, h, src, sx, sy, rop);
  GdiBitmap& to = PixelsFor(*dst, ScaledBlock(x, y, w, h));
  const GdiBitmap& from = PixelsFor(*src, QRect(sx, sy, sw, sh));
  const QPoint at = Local(*dst, x, y), fromAt = Local(*src, sx, sy);
  raster::ScaledCopy copy{
      raster::MapAxis(at.x(), w, fromAt.x(), sw, to.image.width(), from.image.width()),
      raster::MapAxis(at.y(), h, fromAt.y(), sh, to.image.height(), from.image.height())};
  if (!copy.columns.source.empty() && !copy.rows.source.empty()) {
    raster::Blit(to, ColoursOf(*dst, *src), from, copy, *op);
  }
  return true;
}

bool KeyedBlt(HDC dst, int x, int y, int width, int height, HBITMAP picture, ColorRef key,
              HDC ground) {
  if (dst == nullptr || picture == nullptr) return false;
  GdiBitmap& pixels = PixelsFor(*dst, KeyedBlock(x, y, width, height, picture->image.size()));
  std::optional<GdiBitmap> view;
  const GdiBitmap* under = GroundFor(*dst, ground, view);
  const QPoint at = Local(*dst, x, y);
  return raster::KeyedBlit(pixels, at.x(), at.y(), width, height, *picture, ToQRgb(key) & kRgbBits,
                           under);
}

bool KeyedBltRuns(HDC dst, int x, int y, int width, int height, const raster::IndexRuns& runs,
                  ColorRef key, HDC ground) {
  if (dst == nullptr) return false;
  GdiBitmap& pixels =
      PixelsFor(*dst, KeyedBlock(x, y, width, height, QSize(runs.Width(), runs.Height())));
  std::optional<GdiBitmap> view;
  const GdiBitmap* under = GroundFor(*dst, ground, view);
  const QPoint at = Local(*dst, x, y);
  return raster::KeyedBlitRuns(pixels, at.x(), at.y(), width, height, runs, ToQRgb(key) & kRgbBits,
                               under);
}

// ---- Drawing -------------------------------------------------------------------------

bool DrawStateA(HDC dc, void* brush, void* callback, void* handle, intptr_t wData, int x, int y,
                int cx, int cy, unsigned flags) {
  if (dc == nullptr || handle == nullptr || brush != nullptr || callback != nullptr || wData != 0) {
    return false;
  }
  switch (flags & kDrawStateTypeBits) {
    case DST_BITMAP: {
      const auto& bitmap = *static_cast<HBITMAP>(handle);
      return DrawBitmapAt(*dc, bitmap, x, y, cx > 0 ? cx : bitmap.image.width(),
                          cy > 0 ? cy : bitmap.image.height());
    }
    case DST_ICON: {
      const auto& icon = *static_cast<HICON>(handle);
      const QSize size(cx > 0 ? cx : icon.image.width(), cy > 0 ? cy : icon.image.height());
      GdiBitmap& pixels = PixelsFor(*dc, QRect(QPoint(x, y), size));
      const QPoint at = Local(*dc, x, y);
      return raster::DrawIconAt(pixels, icon, at.x(), at.y(), size.width(), size.height());
    }
    default:
      return false;
  }
}

HICON CreateIconFromImage(const QImage& image, const QList<QImage>& sourceImages) {
  if (image.isNull()) return nullptr;
  ++liveObjects;
  return new GdiIcon{image.convertToFormat(QImage::Format_ARGB32_Premultiplied), sourceImages};
}

// LR_VGACOLOR asks for the colours of a 16-colour display; every display here has more,
// so it changes nothing.
HICON CopyImage(HICON icon, unsigned type, int cx, int cy, unsigned flags) {
  if (icon == nullptr || type != IMAGE_ICON || cx < 0 || cy < 0) return nullptr;
  const int width = cx > 0 ? cx : icon->image.width();
  const int height = cy > 0 ? cy : icon->image.height();
  const bool fromFile = (flags & LR_COPYFROMRESOURCE) && !icon->sourceImages.isEmpty();
  const QImage& start =
      fromFile ? raster::ClosestImage(icon->sourceImages, width, height) : icon->image;
  const QImage sized =
      start.size() == QSize(width, height)
          ? start
          : start.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return CreateIconFromImage(sized, icon->sourceImages);
}

bool DestroyIcon(HICON icon) {
  if (icon == nullptr) return false;
  --liveObjects;
  delete icon;
  return true;
}

long OleTranslateColor(ColorRef color, void*, ColorRef* out) {
  const unsigned kind = color >> 24;
  if (kind != kPlainRgb && kind != kPaletteRelativeRgb) return kInvalidArgument;
  if (out != nullptr) *out = color & kRgbBits;
  return kOk;
}

int DrawTextA(HDC dc, const char* text, int length, GdiRect* rect, unsigned, QRect* painted) {
  if (painted != nullptr) *painted = QRect();
  if (dc == nullptr || text == nullptr || rect == nullptr || dc->bitmap->monochrome) return 0;
  const qsizetype size = length < 0 ? static_cast<qsizetype>(std::strlen(text)) : length;
  const QString characters = FromCp932(QByteArrayView(text, size));
  const QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  // A rectangle with nothing inside shows nothing, but the text still has its height.
  if (box.isEmpty()) {
    return QFontMetrics(dc->font.Font()).height() * static_cast<int>(characters.count(u'\n') + 1);
  }
  // Text is laid out over the whole surface, as it is drawn.
  GdiBitmap& pixels = PixelsFor(*dc, kEverywhere);
  const raster::DrawnText drawn =
      raster::DrawText(pixels, dc->font, ToQRgb(dc->text), box.translated(-dc->origin), characters);
  if (dc->textLog) dc->textLog(characters, box);
  if (painted != nullptr) *painted = drawn.changed.translated(dc->origin);
  return drawn.height;
}
