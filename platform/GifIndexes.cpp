#include "GifIndexes.h"

#include <dlfcn.h>
#include <gif_lib.h>

#include <QList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "LibraryFunction.h"
#include "RasterBitmap.h"

namespace {

// giflib is loaded when the first GIF is read, not at start: most of what runs before the
// first sprite is shown needs no GIF decoded.
constexpr const char* kGifLibrary = "libgif.so.7";

struct GifLib {
  GifFileType* (*Open)(void*, InputFunc, int*) = nullptr;
  int (*Close)(GifFileType*, int*) = nullptr;
  int (*GetRecordType)(GifFileType*, GifRecordType*) = nullptr;
  int (*GetImageDesc)(GifFileType*) = nullptr;
  int (*GetExtension)(GifFileType*, int*, GifByteType**) = nullptr;
  int (*GetExtensionNext)(GifFileType*, GifByteType**) = nullptr;
};

// The library's functions, or null when it cannot be loaded (then it is not tried again).
const GifLib* Gif() {
  static const std::optional<GifLib> gif = []() -> std::optional<GifLib> {
    void* library = dlopen(kGifLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    GifLib lib;
    if (Resolve(library, "DGifOpen", lib.Open) && Resolve(library, "DGifCloseFile", lib.Close) &&
        Resolve(library, "DGifGetRecordType", lib.GetRecordType) &&
        Resolve(library, "DGifGetImageDesc", lib.GetImageDesc) &&
        Resolve(library, "DGifGetExtension", lib.GetExtension) &&
        Resolve(library, "DGifGetExtensionNext", lib.GetExtensionNext)) {
      return lib;
    }
    dlclose(library);
    return std::nullopt;
  }();
  return gif ? &*gif : nullptr;
}

// giflib reads the file's bytes through this.
struct Bytes {
  const QByteArray& bytes;
  qsizetype at = 0;
};

int ReadBytes(GifFileType* file, GifByteType* to, int wanted) {
  auto* from = static_cast<Bytes*>(file->UserData);
  const auto count = static_cast<int>(std::min<qsizetype>(wanted, from->bytes.size() - from->at));
  std::memcpy(to, from->bytes.constData() + from->at, static_cast<size_t>(count));
  from->at += count;
  return count;
}

// A graphic control block: its first byte's lowest bit says that a colour is transparent.
constexpr int kGraphicControlSize = 4;
constexpr GifByteType kTransparentFlag = 0x01;

// Reads up to the first image's descriptor; false for a fault, for no image, or when a
// graphic control block before it is other than the plain four bytes or names a colour
// transparent (Qt gives such an image with an alpha channel).
bool ReachFirstImage(const GifLib& gif, GifFileType* file) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (gif.GetRecordType(file, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return gif.GetImageDesc(file) != GIF_ERROR;
    if (type != EXTENSION_RECORD_TYPE) return false;
    int code = 0;
    GifByteType* block = nullptr;
    if (gif.GetExtension(file, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE &&
        (block == nullptr || block[0] != kGraphicControlSize || (block[1] & kTransparentFlag))) {
      return false;
    }
    while (block != nullptr) {
      if (gif.GetExtensionNext(file, &block) == GIF_ERROR) return false;
    }
  }
}

// The image data's sub-blocks from at (past its code size byte) joined, or nothing when they
// do not end within the file.
std::optional<QByteArray> JoinedBlocks(const QByteArray& bytes, qsizetype at) {
  QByteArray data;
  for (;;) {
    if (at >= bytes.size()) return std::nullopt;
    const auto size = static_cast<uchar>(bytes[at++]);
    if (size == 0) return data;
    if (at + size > bytes.size()) return std::nullopt;
    data.append(bytes.constData() + at, size);
    at += size;
  }
}

// The rows of a picture in the order its file holds them: top to bottom, or an interlaced
// one's in four passes.
class RowsInFileOrder {
 public:
  RowsInFileOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
  int Row() const { return y_; }
  void Next() {
    if (pass_ == kFirstRow.size()) return;  // every row has come
    y_ += interlaced_ ? kEveryRow[pass_] : 1;
    while (y_ >= height_ && interlaced_ && ++pass_ < kFirstRow.size()) y_ = kFirstRow[pass_];
  }

 private:
  static constexpr std::array<int, 4> kFirstRow = {0, 4, 2, 1};
  static constexpr std::array<int, 4> kEveryRow = {8, 8, 4, 2};
  int height_;
  bool interlaced_;
  size_t pass_ = 0;
  int y_ = 0;
};

// The image data at bytes[at] (its code size byte first) decoded, where it is a plain LZW
// stream of exactly width x height indexes below colours: each code one of a table entry
// made already or the one being made, the first after a clear a colour, the table never
// full without a clear, and an end code. Qt's reader and giflib decode such a stream
// alike, and so does this; what each makes of any other is its own, so such a file is left
// to Qt's reader (false). Checking the stream is a walk over every code, which decodes it
// as it goes.
// Once the whole stream has been decoded, each row is given to addRow(y, indexes), in the
// order the file holds them.
template <typename AddRow>
bool DecodePlainLzw(const QByteArray& bytes, qsizetype at, int width, int height, bool interlaced,
                    int colours, const AddRow& addRow) {
  constexpr int kMostCodeBits = 12;
  constexpr int kMostCodes = 1 << kMostCodeBits;
  if (at >= bytes.size()) return false;
  const int colourBits = static_cast<uchar>(bytes[at]);
  if (colourBits < 2 || colourBits > 8) return false;
  const std::optional<QByteArray> data = JoinedBlocks(bytes, at + 1);
  if (!data) return false;
  const int clear = 1 << colourBits;
  const int end = clear + 1;
  const int noColourFrom = std::min(colours, clear);  // codes [noColourFrom, clear) name none
  // The indexes are decoded into one buffer in the order the stream gives them, after the
  // indexes of the colours themselves. Every entry of the table stands for indexes the
  // buffer holds already: a colour's for itself, a made one's those of the code it was
  // made after and the first of the code after that. Entry e is length[e] indexes from
  // buffer[start[e]], and every code is decoded by copying them. Kept on the heap, as
  // giflib keeps its own table, where the next first read finds the same room free.
  struct Table {
    std::array<uint32_t, kMostCodes> start{};
    std::array<uint16_t, kMostCodes> length{};
  };
  const auto table = std::make_unique<Table>();
  auto& start = table->start;
  auto& length = table->length;
  const qint64 pixels = qint64{width} * height;
  // Indexes are copied sixteen at a time, whatever a code's length: the bytes copied past
  // its end are decoded over by the codes after it, or fall in the room past the last index.
  constexpr int kCopyBlock = 16;
  const int colourRoom = clear;
  std::vector<uchar> buffer(static_cast<size_t>(colourRoom + pixels + kCopyBlock));
  for (int i = 0; i < clear; ++i) {
    buffer[static_cast<size_t>(i)] = static_cast<uchar>(i);
    start[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    length[static_cast<size_t>(i)] = 1;
  }
  uchar* const out = buffer.data() + colourRoom;  // the picture's indexes
  // Copies n indexes from buffer[from] to out[to]. Each block is read before it is written,
  // so the copy is whole where the n indexes read lie before those written, and where
  // their last is the first written, which block by block is then read as the first read.
  const auto copy = [&buffer, out](qint64 from, qint64 to, int n) {
    const uchar* source = buffer.data() + from;
    int k = 0;
    do {
      uchar block[kCopyBlock];
      std::memcpy(block, source + k, kCopyBlock);
      std::memcpy(out + to + k, block, kCopyBlock);
      k += kCopyBlock;
    } while (k < n);
  };
  int codeBits = colourBits + 1;
  int next = end + 1;
  int previous = -1;
  qint64 previousAt = 0;  // where the previous code's indexes start
  qint64 produced = 0;
  const auto* codes = reinterpret_cast<const uchar*>(data->constData());
  const qint64 bitsOfData = qint64{data->size()} * 8;
  qint64 bit = 0;
  // The next code, codeBits wide; -1 past the data. A code spans at most three bytes.
  const auto nextCode = [&]() {
    if (bit + codeBits > bitsOfData) return -1;
    const qint64 byte = bit / 8;
    uint32_t window = 0;
    if (byte + 3 <= data->size()) {
      window =
          uint32_t{codes[byte]} | uint32_t{codes[byte + 1]} << 8 | uint32_t{codes[byte + 2]} << 16;
    } else {
      for (qint64 i = 0; byte + i < data->size(); ++i) {
        window |= uint32_t{codes[byte + i]} << (8 * i);
      }
    }
    const int code = static_cast<int>(window >> (bit % 8)) & ((1 << codeBits) - 1);
    bit += codeBits;
    return code;
  };
  for (int code = nextCode(); code >= 0; code = nextCode()) {
    if (code == clear) {
      codeBits = colourBits + 1;
      next = end + 1;
      previous = -1;
      continue;
    }
    if (code == end) {
      if (produced != pixels) return false;
      RowsInFileOrder rows(height, interlaced);
      for (int r = 0; r < height; ++r, rows.Next()) {
        addRow(rows.Row(), out + qint64{r} * width);
      }
      return true;
    }
    int made = -1;
    if (previous < 0) {
      if (code > clear) return false;
    } else {
      if (code > next || next == kMostCodes) return false;
      // The new entry: the previous code's indexes and the first of this one's, which is
      // the first of the previous code's when this code is the entry being made.
      made = next;
      start[static_cast<size_t>(made)] = static_cast<uint32_t>(colourRoom + previousAt);
      length[static_cast<size_t>(made)] =
          static_cast<uint16_t>(length[static_cast<size_t>(previous)] + 1);
      ++next;
      if (next == (1 << codeBits) && codeBits < kMostCodeBits) ++codeBits;
    }
    // A code below clear that names no colour: one compare, as it never comes in a plain file.
    if (static_cast<unsigned>(code - noColourFrom) < static_cast<unsigned>(clear - noColourFrom)) {
      return false;
    }
    const auto entry = static_cast<size_t>(code);
    const int n = length[entry];
    if (produced + n > pixels) return false;
    copy(start[entry], produced, n);
    // The entry just made ends with the index its copy starts to write: the first of them.
    const uchar copied = out[produced + n - 1];
    out[produced + n - 1] = code == made ? buffer[start[entry]] : copied;
    previousAt = produced;
    produced += n;
    previous = code;
  }
  return false;
}

struct CloseFile {
  const GifLib* gif;
  void operator()(GifFileType* file) const {
    int error = 0;
    gif->Close(file, &error);
  }
};

}  // namespace

namespace {

// The first image of a file that GifIndexRuns reads: begin(width, height, colours) is told
// its size and colours, then addRow(y, indexes) is given each row as it is decoded; false,
// and nothing more told, for any other file.
template <typename Begin, typename AddRow>
bool ReadFirstImage(const QByteArray& bytes, const Begin& begin, const AddRow& addRow) {
  // Qt's reader takes only these two versions; giflib would take more.
  if (!bytes.startsWith("GIF87a") && !bytes.startsWith("GIF89a")) return false;
  const GifLib* gif = Gif();
  if (gif == nullptr) return false;
  Bytes from{bytes};
  int error = 0;
  const std::unique_ptr<GifFileType, CloseFile> file(gif->Open(&from, ReadBytes, &error),
                                                     CloseFile{gif});
  if (!file || !ReachFirstImage(*gif, file.get())) return false;
  const GifImageDesc& desc = file->Image;
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : file->SColorMap;
  if (map == nullptr || desc.Left != 0 || desc.Top != 0 || desc.Width != file->SWidth ||
      desc.Height != file->SHeight || desc.Width <= 0 || desc.Height <= 0) {
    return false;
  }
  QList<QRgb> colours(map->ColorCount);
  for (int i = 0; i < map->ColorCount; ++i) {
    const GifColorType& c = map->Colors[i];
    colours[i] = qRgb(c.Red, c.Green, c.Blue);
  }
  begin(desc.Width, desc.Height, std::move(colours));
  // giflib has read the image data's code size byte, and nothing after it, so far.
  return DecodePlainLzw(bytes, from.at - 1, desc.Width, desc.Height, desc.Interlace,
                        map->ColorCount, addRow);
}

}  // namespace

std::optional<raster::IndexRuns> GifIndexRuns(const QByteArray& bytes) {
  std::optional<raster::IndexRuns::Writer> runs;
  QList<QRgb> table;
  const bool read = ReadFirstImage(
      bytes,
      [&](int width, int height, QList<QRgb> colours) {
        runs.emplace(width, height);
        table = std::move(colours);
      },
      [&](int y, const uchar* indexes) { runs->AddRow(y, indexes); });
  if (!read) return std::nullopt;
  return runs->Finish(std::move(table));
}

std::optional<QImage> GifPixels(const QByteArray& bytes) {
  QImage pixels;
  QList<QRgb> table;
  const bool read = ReadFirstImage(
      bytes,
      [&](int width, int height, QList<QRgb> colours) {
        pixels = raster::NewPixels(QSize(width, height), QImage::Format_RGB32);
        table = std::move(colours);
      },
      [&](int y, const uchar* indexes) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        const QRgb* colours = table.constData();
        const int width = pixels.width();
        for (int x = 0; x < width; ++x) row[x] = colours[indexes[x]];
      });
  if (!read) return std::nullopt;
  return pixels;
}
