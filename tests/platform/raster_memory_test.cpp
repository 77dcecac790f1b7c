// Drawing when memory runs out: a draw that needs new pixels and cannot have them raises
// error 7 where it happens, instead of writing through rows that are not there. Memory
// runs out for real: each draw runs in a child process whose address space is limited to
// what it uses already and a little more.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <QFile>
#include <cstdlib>
#include <functional>

#include "Gdi.h"
#include "PackedPicture.h"
#include "RuntimeError.h"
#include "Surface.h"

namespace {

// Pictures of this size need 16 MiB of pixels; the child may take 4 MiB more than it had.
constexpr int kSide = 2048;
constexpr rlim_t kRoom = 4 << 20;
constexpr int kRaisedOutOfMemory = 0;
constexpr int kRaisedSomethingElse = 2;
constexpr int kRaisedNothing = 3;

// The address space the process has mapped now, from /proc/self/statm.
rlim_t AddressSpaceInUse() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return static_cast<rlim_t>(fields.value(0).toULongLong()) *
         static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// In the child: with room for small allocations only, draw must raise error 7.
[[noreturn]] void DrawWithoutRoom(const std::function<void()>& draw) {
  const rlim_t limit = AddressSpaceInUse() + kRoom;
  const struct rlimit room { limit, limit };
  if (setrlimit(RLIMIT_AS, &room) != 0) std::_Exit(kRaisedSomethingElse);
  try {
    draw();
  } catch (const RuntimeError& error) {
    std::_Exit(error.number() == RuntimeError::kOutOfMemory ? kRaisedOutOfMemory
                                                            : kRaisedSomethingElse);
  }
  std::_Exit(kRaisedNothing);
}

// A bitmap selected into a context of its own, released with the object.
struct Canvas {
  Canvas(int width, int height)
      : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(nullptr, width, height)) {
    SelectObject(dc, bitmap);
  }
  HDC dc;
  HBITMAP bitmap;
};

// A destination that shares its pixels with another bitmap, as a whole copy into a new
// bitmap does: the first draw into it needs pixels of its own.
struct SharedDestination {
  SharedDestination() : source(kSide, kSide), destination(kSide, kSide) {
    BitBlt(destination.dc, 0, 0, kSide, kSide, source.dc, 0, 0, SRCCOPY);
  }
  Canvas source;
  Canvas destination;
};

struct Case {
  const char* name;
  std::function<void(SharedDestination&, Canvas& picture)> draw;
};

const Case kDrawsIntoNewPixels[] = {
    {"a keyed draw",
     [](SharedDestination& d, Canvas& picture) {
       KeyedBlt(d.destination.dc, 10, 10, 0, 0, picture.bitmap, Rgb(255, 0, 128));
     }},
    {"a keyed draw mirrored",
     [](SharedDestination& d, Canvas& picture) {
       KeyedBlt(d.destination.dc, 100, 0, -200, 400, picture.bitmap, Rgb(255, 0, 128));
     }},
    {"a keyed draw scaled",
     [](SharedDestination& d, Canvas& picture) {
       KeyedBlt(d.destination.dc, 0, 0, 600, 400, picture.bitmap, Rgb(255, 0, 128));
     }},
    {"a part copied",
     [](SharedDestination& d, Canvas& picture) {
       BitBlt(d.destination.dc, 5, 5, 20, 20, picture.dc, 0, 0, SRCCOPY);
     }},
    {"a part combined",
     [](SharedDestination& d, Canvas& picture) {
       BitBlt(d.destination.dc, 0, 0, 20, 20, picture.dc, 0, 0, SRCAND);
     }},
    {"an icon drawn",
     [](SharedDestination& d, Canvas&) {
       QImage opaque(32, 32, QImage::Format_ARGB32);
       opaque.fill(Qt::red);
       HICON icon = CreateIconFromImage(opaque, {});
       DrawStateA(d.destination.dc, nullptr, nullptr, icon, 0, 3, 3, 0, 0, DST_ICON);
     }},
    {"a part stretched",
     [](SharedDestination& d, Canvas& picture) {
       StretchBlt(d.destination.dc, 0, 0, 40, 40, picture.dc, 0, 0, 20, 20, SRCCOPY);
     }},
};

TEST(DrawingWithoutMemory, ADrawIntoPixelsItCannotHaveIsErrorSeven) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : kDrawsIntoNewPixels) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          SharedDestination shared;
          Canvas picture(200, 400);
          DrawWithoutRoom([&] { c.draw(shared, picture); });
        },
        ::testing::ExitedWithCode(kRaisedOutOfMemory), "");
  }
}

// A picture of few colours (a GIF, a sprite kept packed) becomes a colour bitmap when it
// is loaded or shown.
TEST(DrawingWithoutMemory, APictureThatCannotBecomeAColourBitmapIsErrorSeven) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QImage indexed(kSide, kSide, QImage::Format_Indexed8);
        indexed.setColorTable({qRgb(255, 0, 128), qRgb(0, 0, 0)});
        indexed.fill(1);
        DrawWithoutRoom([&] { CreateBitmapFromImage(indexed); });
      },
      ::testing::ExitedWithCode(kRaisedOutOfMemory), "");
}

// A sprite kept packed is drawn keyed from its indexes each time it is shown: no room for
// its 32-bit pixels is needed, neither on its surface nor for the draw.
TEST(DrawingWithoutMemory, ASpriteKeptPackedIsShownWithoutRoomForItsPixels) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QImage sprite(kSide, kSide, QImage::Format_RGB32);
        sprite.fill(qRgb(255, 0, 128));
        for (int y = 0; y < kSide; y += 2) sprite.setPixel(y, y, qRgb(0, 0, 0));
        Surface chara(kSide, kSide, Rgb(255, 255, 255));
        chara.SetPictureOnFirstUse(LoadOnceKeepPacked(
            [sprite] { return Picture::FromBitmap(CreateBitmapFromImage(sprite)); }));
        Canvas work(kSide, kSide);
        const auto show = [&] {
          const Picture& picture = chara.GetPicture();
          if (picture.Runs() == nullptr) std::_Exit(kRaisedSomethingElse);
          KeyedBltRuns(work.dc, 0, 0, -kSide, kSide, *picture.Runs(), Rgb(255, 0, 128));
          chara.ReleasePicture();
        };
        show();
        DrawWithoutRoom(show);
      },
      ::testing::ExitedWithCode(kRaisedNothing), "");
}

TEST(DrawingWithoutMemory, ASurfaceOfOneColourThatCannotHavePixelsIsErrorSeven) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Surface surface(kSide, kSide, Rgb(0, 0, 255));
        surface.Cls();
        DrawWithoutRoom([&] { surface.hDC(); });
      },
      ::testing::ExitedWithCode(kRaisedOutOfMemory), "");
}

}  // namespace
