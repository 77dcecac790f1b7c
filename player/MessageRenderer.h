#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Surface;

// What a message is drawn into: the balloon marker on the stage, the speaker label, the
// text area, and the points where queued events may run while it is typed.
struct MessageWindow {
  std::function<void(int left)> showBalloonMarker;  // left on the stage, in pixels
  std::function<void(const QString& name)> setSpeaker;
  Surface& text;
  std::function<void()> letEventsThrough;
};

// The text area's grid: every character in a 16-pixel cell, lines 18 pixels apart,
// drawing clipped at x 561 and y 81.
constexpr int kCellWidth = 16;
constexpr int kLineHeight = 18;
constexpr int kTextClipRight = 561;
constexpr int kTextClipBottom = 81;
// What the text area shows whole: 35 characters a line and 4 lines.
constexpr int kWholeCellsPerLine = kTextClipRight / kCellWidth;
constexpr int kWholeLines = kTextClipBottom / kLineHeight;

// The speaker (part 0) and the lines of a message's text, split at every ASCII comma,
// with every "＠" of every part replaced by name after the split.
QStringList MessageParts(const QString& partsText, const QString& name);

// Left of the balloon marker for a speaker in slot position: 10, 210, 410 for 1, 2, 3.
int16_t BalloonLeft(int16_t position);

// A message as it is shown: where its balloon marker points, the speaker and the lines,
// with every "＠" already replaced by the player's name.
struct Message {
  int16_t position = 0;
  // False for an argument too short to hold even an empty speaker, which fails only
  // once the marker has been moved.
  bool hasParts = true;
  QString speaker;
  QStringList lines;
};

// Reads a message argument: the balloon position digit, a separator, then the speaker
// and the lines.
Message ReadMessage(const QString& text, const QString& name);

// A message as a screen reader reads it: the speaker's words in 「」 after the name, the
// lines one to a line; a narration is its lines alone.
QString SpokenText(const Message& message);

// Puts one message on screen and types its lines at the speed chosen in the shared state.
void TypeMessage(MessageWindow& window, const Message& message);
// The same for a message argument, read with the name in the shared state.
void TypeMessage(MessageWindow& window, const QString& text);
