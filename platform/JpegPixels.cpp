#include "JpegPixels.h"

#include <dlfcn.h>

#include <QtGlobal>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "LibraryFunction.h"

namespace {

// The library's name as the dynamic linker knows it, the one Qt's JPEG reader links.
constexpr const char* kJpegLibrary = "libjpeg.so.62";

struct JpegLib {
  decltype(&jpeg_std_error) StdError = nullptr;
  decltype(&jpeg_CreateDecompress) CreateDecompress = nullptr;
  decltype(&jpeg_destroy_decompress) DestroyDecompress = nullptr;
  decltype(&jpeg_mem_src) MemSrc = nullptr;
  decltype(&jpeg_save_markers) SaveMarkers = nullptr;
  decltype(&jpeg_read_header) ReadHeader = nullptr;
  decltype(&jpeg_start_decompress) StartDecompress = nullptr;
  decltype(&jpeg_read_scanlines) ReadScanlines = nullptr;
  decltype(&jpeg_finish_decompress) FinishDecompress = nullptr;
};

// libjpeg for as long as one picture is read: loaded when made, let go when destroyed.
class LoadedJpeg {
 public:
  LoadedJpeg() : library_(dlopen(kJpegLibrary, RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) return;
    resolved_ = Resolve(library_, "jpeg_std_error", lib_.StdError) &&
                Resolve(library_, "jpeg_CreateDecompress", lib_.CreateDecompress) &&
                Resolve(library_, "jpeg_destroy_decompress", lib_.DestroyDecompress) &&
                Resolve(library_, "jpeg_mem_src", lib_.MemSrc) &&
                Resolve(library_, "jpeg_save_markers", lib_.SaveMarkers) &&
                Resolve(library_, "jpeg_read_header", lib_.ReadHeader) &&
                Resolve(library_, "jpeg_start_decompress", lib_.StartDecompress) &&
                Resolve(library_, "jpeg_read_scanlines", lib_.ReadScanlines) &&
                Resolve(library_, "jpeg_finish_decompress", lib_.FinishDecompress);
  }
  ~LoadedJpeg() {
    if (library_ != nullptr) dlclose(library_);
  }
  LoadedJpeg(const LoadedJpeg&) = delete;
  LoadedJpeg& operator=(const LoadedJpeg&) = delete;

  const JpegLib* Functions() const { return resolved_ ? &lib_ : nullptr; }

 private:
  void* library_;
  bool resolved_ = false;
  JpegLib lib_;
};

// libjpeg's errors end the reading by a jump back to where it began. Its warnings (a file
// cut short, corrupt data it reads past) leave the pixels as Qt's reader gives them, and
// are told as Qt's reader tells them.
struct Faults : jpeg_error_mgr {
  std::jmp_buf jump;
};

extern "C" void JumpOnError(j_common_ptr info) {
  std::longjmp(static_cast<Faults*>(info->err)->jump, 1);
}

extern "C" void TellWarning(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  qWarning("%s", text);
}

// A colour profile is a marker segment of its own, kept for the reading to look at.
constexpr int kProfileMarker = JPEG_APP0 + 2;
constexpr unsigned int kWholeMarker = 0xFFFF;

bool HasMarkerSegment(const jpeg_decompress_struct& info, int marker) {
  for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
    if (m->marker == marker) return true;
  }
  return false;
}

// Grey, or colour that Qt's reader too has libjpeg turn into RGB; it turns the other kinds
// (CMYK, YCCK) to pixels its own way, and gives a picture with a profile that colour space.
bool ReadAsQtReadsIt(const jpeg_decompress_struct& info) {
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
  const bool colour = (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) &&
                      info.num_components == 3;
  return (grey || colour) && !HasMarkerSegment(info, kProfileMarker);
}

// What one reading asks for, and what it gives.
struct Reading {
  const QByteArray& bytes;
  qint64 mostPixels;  // 0: the header alone
  QSize size;
  QImage pixels;
};

// Reads what reading asks for; false for any fault. Nothing here may need destroying when
// libjpeg jumps back out of it.
bool Read(const JpegLib& jpeg, jpeg_decompress_struct& info, Faults& faults, Reading& reading) {
  if (setjmp(faults.jump)) return false;
  jpeg.CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
  jpeg.MemSrc(&info, reinterpret_cast<const unsigned char*>(reading.bytes.constData()),
              static_cast<unsigned long>(reading.bytes.size()));
  jpeg.SaveMarkers(&info, kProfileMarker, kWholeMarker);
  jpeg.ReadHeader(&info, TRUE);
  reading.size = QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
  if (reading.mostPixels == 0) return true;
  if (!ReadAsQtReadsIt(info) ||
      qint64{reading.size.width()} * reading.size.height() > reading.mostPixels) {
    return false;
  }
  // libjpeg-turbo lays each pixel's colour as the 32-bit pixels hold it, with 0xFF above.
  info.out_color_space = JCS_EXT_BGRX;
  reading.pixels = QImage(reading.size, QImage::Format_RGB32);
  if (reading.pixels.isNull()) return false;
  jpeg.StartDecompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reading.pixels.scanLine(static_cast<int>(info.output_scanline));
    jpeg.ReadScanlines(&info, &row, 1);
  }
  jpeg.FinishDecompress(&info);
  return true;
}

bool ReadWithLibjpeg(Reading& reading) {
  if (!reading.bytes.startsWith("\xFF\xD8")) return false;
  const LoadedJpeg loaded;
  const JpegLib* jpeg = loaded.Functions();
  if (jpeg == nullptr) return false;
  jpeg_decompress_struct info{};
  Faults faults{};
  info.err = jpeg->StdError(&faults);
  faults.error_exit = JumpOnError;
  faults.output_message = TellWarning;
  const bool read = Read(*jpeg, info, faults, reading);
  jpeg->DestroyDecompress(&info);
  return read;
}

}  // namespace

std::optional<QImage> JpegPixels(const QByteArray& bytes, qint64 mostPixels) {
  Reading reading{bytes, mostPixels, {}, {}};
  if (mostPixels <= 0 || !ReadWithLibjpeg(reading)) return std::nullopt;
  return std::move(reading.pixels);
}

std::optional<QSize> JpegSize(const QByteArray& bytes) {
  Reading reading{bytes, 0, {}, {}};
  if (!ReadWithLibjpeg(reading)) return std::nullopt;
  return reading.size;
}
