#include "GifIndexes.h"

#include <dlfcn.h>
#include <gif_lib.h>

#include <QList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// giflib is loaded when the first GIF is read, not at start: most of what runs before the
// first sprite is shown needs no GIF decoded.
constexpr const char* kGifLibrary = "libgif.so.7";

struct GifLib {
  GifFileType* (*Open)(void*, InputFunc, int*) = nullptr;
  int (*Close)(GifFileType*, int*) = nullptr;
  int (*GetRecordType)(GifFileType*, GifRecordType*) = nullptr;
  int (*GetImageDesc)(GifFileType*) = nullptr;
  int (*GetLine)(GifFileType*, GifPixelType*, int) = nullptr;
  int (*GetExtension)(GifFileType*, int*, GifByteType**) = nullptr;
  int (*GetExtensionNext)(GifFileType*, GifByteType**) = nullptr;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// The library's functions, or null when it cannot be loaded (then it is not tried again).
const GifLib* Gif() {
  static const std::optional<GifLib> gif = []() -> std::optional<GifLib> {
    void* library = dlopen(kGifLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    GifLib lib;
    if (Resolve(library, "DGifOpen", lib.Open) && Resolve(library, "DGifCloseFile", lib.Close) &&
        Resolve(library, "DGifGetRecordType", lib.GetRecordType) &&
        Resolve(library, "DGifGetImageDesc", lib.GetImageDesc) &&
        Resolve(library, "DGifGetLine", lib.GetLine) &&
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

// The image's rows in the order the file holds them (an interlaced one in four passes), each
// coded into runs as it comes; false for a fault, or for an index past the table's colours.
bool ReadRows(const GifLib& gif, GifFileType* file, int colours, raster::IndexRuns::Writer& runs) {
  const int width = file->Image.Width;
  const int height = file->Image.Height;
  std::vector<GifPixelType> row(static_cast<size_t>(width));
  const auto readRow = [&](int y) {
    if (gif.GetLine(file, row.data(), width) == GIF_ERROR) return false;
    if (std::any_of(row.begin(), row.end(), [colours](GifPixelType i) { return i >= colours; })) {
      return false;
    }
    runs.AddRow(y, row.data());
    return true;
  };
  if (!file->Image.Interlace) {
    for (int y = 0; y < height; ++y) {
      if (!readRow(y)) return false;
    }
    return true;
  }
  constexpr std::array<int, 4> kFirstRow = {0, 4, 2, 1};
  constexpr std::array<int, 4> kEveryRow = {8, 8, 4, 2};
  for (size_t pass = 0; pass < kFirstRow.size(); ++pass) {
    for (int y = kFirstRow[pass]; y < height; y += kEveryRow[pass]) {
      if (!readRow(y)) return false;
    }
  }
  return true;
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

// Whether the image data at bytes[at] are a plain LZW stream of exactly pixels pixels: each
// code one of a table entry made already or the one being made, the first after a clear a
// colour, the table never full without a clear, and an end code. Qt's reader and giflib
// decode such a stream alike; what each makes of any other is its own, so such a file is
// left to Qt's reader.
bool PlainLzwStream(const QByteArray& bytes, qsizetype at, qint64 pixels) {
  constexpr int kMostCodeBits = 12;
  constexpr int kMostCodes = 1 << kMostCodeBits;
  if (at >= bytes.size()) return false;
  const int colourBits = static_cast<uchar>(bytes[at]);
  if (colourBits < 2 || colourBits > 8) return false;
  const std::optional<QByteArray> data = JoinedBlocks(bytes, at + 1);
  if (!data) return false;
  const int clear = 1 << colourBits;
  const int end = clear + 1;
  std::array<int, kMostCodes> length{};
  int codeBits = colourBits + 1;
  int next = end + 1;
  int previous = -1;
  qint64 produced = 0;
  const auto* codes = reinterpret_cast<const uchar*>(data->constData());
  qint64 bit = 0;
  // The next code, codeBits wide; -1 past the data. A code spans at most three bytes.
  const auto nextCode = [&]() {
    if (bit + codeBits > qint64{data->size()} * 8) return -1;
    const qint64 byte = bit / 8;
    uint32_t window = 0;
    for (qint64 i = 0; i < 3 && byte + i < data->size(); ++i) {
      window |= uint32_t{codes[byte + i]} << (8 * i);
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
    if (code == end) return produced == pixels;
    if (previous < 0) {
      if (code > clear) return false;
      ++produced;
    } else {
      if (code > next || next == kMostCodes) return false;
      length[static_cast<size_t>(next)] = (previous < clear ? 1 : length[size_t(previous)]) + 1;
      produced += code < clear ? 1 : length[static_cast<size_t>(code)];
      ++next;
      if (next == (1 << codeBits) && codeBits < kMostCodeBits) ++codeBits;
    }
    if (produced > pixels) return false;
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

std::optional<raster::IndexRuns> GifIndexRuns(const QByteArray& bytes) {
  // Qt's reader takes only these two versions; giflib would take more.
  if (!bytes.startsWith("GIF87a") && !bytes.startsWith("GIF89a")) return std::nullopt;
  const GifLib* gif = Gif();
  if (gif == nullptr) return std::nullopt;
  Bytes from{bytes};
  int error = 0;
  const std::unique_ptr<GifFileType, CloseFile> file(gif->Open(&from, ReadBytes, &error),
                                                     CloseFile{gif});
  if (!file || !ReachFirstImage(*gif, file.get())) return std::nullopt;
  const GifImageDesc& desc = file->Image;
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : file->SColorMap;
  if (map == nullptr || desc.Left != 0 || desc.Top != 0 || desc.Width != file->SWidth ||
      desc.Height != file->SHeight || desc.Width <= 0 || desc.Height <= 0) {
    return std::nullopt;
  }
  // giflib has read the image data's code size byte, and nothing after it, so far.
  if (!PlainLzwStream(bytes, from.at - 1, qint64{desc.Width} * desc.Height)) return std::nullopt;
  raster::IndexRuns::Writer runs(desc.Width, desc.Height);
  if (!ReadRows(*gif, file.get(), map->ColorCount, runs)) return std::nullopt;
  QList<QRgb> colours(map->ColorCount);
  for (int i = 0; i < map->ColorCount; ++i) {
    const GifColorType& c = map->Colors[i];
    colours[i] = qRgb(c.Red, c.Green, c.Blue);
  }
  return runs.Finish(std::move(colours));
}
