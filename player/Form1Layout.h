#pragma once

#include "ControlPlace.h"
#include "Gdi.h"
#include "SurfaceView.h"

// The game window's design, in pixels of its client area (or of the named container).
namespace form1 {

using Place = ControlPlace;

constexpr int kClientWidth = 605;
constexpr int kClientHeight = 521;

constexpr Place kMain{0, 0, 604, 400};  // outside its 2-pixel sunken border
constexpr int kMainBorder = SurfaceView::kSunkenWidth;
constexpr Place kMsg1{8, 432, 569, 81};
constexpr Place kMsg0{8, 408, 169, 25};
constexpr Place kLblNext{580, 500, 17, 16};
constexpr Place kLabel2{0, 400, 604, 121};
constexpr Place kPicEnd{216, 432, 185, 57};
constexpr Place kLabel3{72, 0, 35, 21};          // in pic_end
constexpr Place kLabel1{0, 32, 181, 16};         // in pic_end
constexpr Place kLblChapter{192, 168, 209, 33};  // in main's drawing area
constexpr int kHukiTop = 364;                    // in main's drawing area
constexpr int kHukiSize = 32;
constexpr Place kCommand1{112, 304, 73, 25};

constexpr int kStartInterval = 100;
constexpr int kNextInterval = 1000;

// The design's font sizes, in points at 96 dpi.
constexpr double kSpeakerPoints = 14.25;    // msg0
constexpr double kMessagePoints = 12;       // msg1
constexpr double kNextMarkPoints = 12;      // lbl_Next
constexpr double kChapterTitlePoints = 18;  // lbl_Chapter
constexpr double kFinPoints = 15.75;        // Label3
constexpr double kThanksPoints = 12;        // Label1

constexpr ColorRef kMsgTextColor = Rgb(64, 64, 64);
constexpr ColorRef kNextMarkColor = Rgb(33, 94, 218);

}  // namespace form1
