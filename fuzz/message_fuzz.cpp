// A message line through parsing and layout: the argument of a message command, read and
// typed into a text area of the message window's size with the player's name put in.
// The first line of the input is the name, the rest the message, both in code page 932.
#include <cstdint>

#include "Cp932.h"
#include "FuzzStage.h"
#include "FuzzSupport.h"
#include "GameState.h"
#include "MessageRenderer.h"
#include "Surface.h"

namespace {

Surface* textArea = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHeadlessProgram();
  textArea = new Surface(kTextClipRight + kCellWidth, kTextClipBottom + kLineHeight, Rgb(0, 0, 0));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetGameForFuzzing();
  const QByteArray bytes = InputBytes(data, size);
  const qsizetype split = bytes.indexOf('\n');
  Game().CharaName = FromCp932(split < 0 ? QByteArray() : bytes.left(split));
  const QString text = FromCp932(split < 0 ? bytes : bytes.mid(split + 1));
  MessageWindow window{[](int) {}, [](const QString&) {}, *textArea, [] {}};
  TryStep([&] {
    MessageParts(text, Game().CharaName);
    TypeMessage(window, text);
  });
  textArea->Cls();
  return 0;
}
