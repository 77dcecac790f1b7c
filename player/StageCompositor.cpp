#include "StageCompositor.h"

#include <QRegion>
#include <QStringList>

#include "DataPaths.h"
#include "DrawEffect.h"
#include "GameState.h"
#include "Numbers.h"
#include "PackedPicture.h"
#include "RuntimeError.h"
#include "SpriteRoster.h"
#include "StageGeometry.h"
#include "Surface.h"

namespace {

// Every pixel of to is copied over, so a surface that holds none is not filled first:
// after a plain stage, main would fill 600 x 400 fresh pixels only to take the background's
// a moment later, which it shares when it can.
void CopyWholeStage(Surface& from, Surface& to) {
  HDC over = to.hDCToDrawOver(QRect(0, 0, kStageWidth, kStageHeight));
  BitBlt(over, 0, 0, kStageWidth, kStageHeight, from.hDC(), 0, 0, SRCCOPY);
}

void CopyArea(HDC from, HDC to, const QRect& area) {
  BitBlt(to, area.x(), area.y(), area.width(), area.height(), from, area.x(), area.y(), SRCCOPY);
}

void CopyAreas(HDC from, HDC to, const QRegion& areas) {
  for (const QRect& area : areas) CopyArea(from, to, area);
}

// A plain stage holds no pixels, and what work holds is drawn over before the next
// composition reads it: neither keeps 600 x 400 pixels while the stage stays plain, which
// may be while a sound's libraries are loaded, when the program is at its largest.
void ShowPlainStage(Stage& stage, ColorRef colour) {
  stage.main.SetBackColor(colour);
  stage.main.Cls();
  stage.main.LetScratchPixelsGo();
  stage.work.LetScratchPixelsGo();
}

Surface& CharaSurface(Stage& stage, int16_t index) {
  if (index < 0 || static_cast<size_t>(index) >= stage.chara.size()) {
    throw RuntimeError(RuntimeError::kSubscript, QStringLiteral("chara(%1)").arg(index));
  }
  return *stage.chara[static_cast<size_t>(index)];
}

}  // namespace

void ShowBackground(Stage& stage, int16_t n) {
  if (n == -1) return ShowPlainStage(stage, kBlack);
  if (n == 0) return ShowPlainStage(stage, kWhite);
  stage.back.ReplacePicture([n] { return LoadPicture(BackgroundPath(n)); });
  CopyWholeStage(stage.back, stage.main);
  stage.main.Refresh();
}

void ShowEventPicture(Stage& stage, int16_t n) {
  stage.cgTransparent = n < 0 ? 1 : 0;
  if (n < 0) n = Neg16(n);
  if (n == 0) {
    CopyWholeStage(stage.back, stage.main);
    stage.main.Refresh();
    return;
  }
  const QString path = EventPicturePath(n);
  stage.view.SetPictureOnFirstUse([path] { return LoadPicture(path); });
  const Picture& picture = stage.view.GetPicture();  // loaded now, before main is touched
  if (stage.cgTransparent == 0) {
    CopyWholeStage(stage.view, stage.main);
  } else {
    CopyWholeStage(stage.back, stage.work);
    DrawTransparent(stage.work.hDC(), 0, 0, kStageWidth, kStageHeight, picture);
    CopyWholeStage(stage.work, stage.main);
    // The next composition, a slot's, draws over the part it reads: the whole stage's pixels
    // need not stay for it.
    stage.work.LetScratchPixelsGo();
  }
  // Only this command reads view, just after loading it: its pixels need not stay.
  stage.view.ReleasePicture();
  stage.main.Refresh();
}

// A slot command is composed on work and then shown on main. Of the whole stage copied
// from main to work and back, only what the command draws over can differ from what main
// already shows: the slot's column, or, for a sprite drawn at its own size (mirrored), as
// much as the picture covers from the slot's left edge. So only that part is taken from
// main and given back; main ends as the whole copies would leave it. Nothing else reads
// work outside what a composition has just drawn there, so work holds pixels for that part
// alone, and holds none in between: a slot's column instead of the whole stage, which
// stays kept while the program is at its largest.
void ShowSprite(Stage& stage, int16_t slot, int16_t code) {
  const int x = SlotLeft(slot);
  const bool mirrored = code < 0;
  if (mirrored) code = Neg16(code);
  const QRect column(x, 0, kSlotWidth, kSpriteHeight);
  Surface* chara = code > 0 ? &CharaSurface(stage, SpriteSlotOf(code)) : nullptr;
  const Picture* sprite = chara ? &chara->GetPicture() : nullptr;
  QRect changed = column;
  if (sprite && mirrored) changed |= QRect(x, 0, sprite->Width(), sprite->Height());
  HDC work = stage.work.hDCToDrawOver(changed);
  HDC main = stage.main.hDC();
  CopyAreas(main, work, QRegion(changed) - QRegion(column));
  if (sprite) {
    // The slot is erased to the background and the sprite drawn over it: in one pass that
    // reads the background where the sprite covers just the slot.
    const int width = mirrored ? -kSlotWidth : kSlotWidth;
    DrawTransparentOnto(work, stage.back.hDC(), column, x, 0, width, kSpriteHeight, *sprite);
    // The roster's pictures are drawn only here, each now and then: kept packed between.
    chara->ReleasePicture();
  } else {
    CopyArea(stage.back.hDC(), work, column);  // erases whatever stood in the slot
  }
  CopyArea(work, main, changed);
  stage.work.LetScratchGoKeepingPixels();
  stage.main.Refresh(changed);
}

void ClearStagePicture(Stage& stage) {
  ShowPlainStage(stage, kBlack);
}

void LoadSpriteRoster(Stage& stage, const QString& list) {
  // An empty text is an empty list, not a list of one empty item.
  const QStringList items = list.isEmpty() ? QStringList() : list.split(u',');
  GameState& g = Game();
  g.SpriteMax = Narrow16(items.size() - 1);
  for (int16_t i = 0; i <= g.SpriteMax; ++i) {
    if (i >= GameState::kSpriteIdCount) {
      throw RuntimeError(
          RuntimeError::kSubscript,
          QStringLiteral("スプライトは %1 個までです。").arg(GameState::kSpriteIdCount));
    }
    int16_t& id = g.SpriteIds[static_cast<size_t>(i)];
    id = ToInt16(items[i]);
    if (id < 0) id = Neg16(id);
    // A missing file or one that is no picture is an error here, at the roster, but the
    // pixels are decoded only when the sprite is first shown.
    const QString path = SpritePicturePath(id);
    CheckPictureFile(path);
    CharaSurface(stage, i).SetPictureOnFirstUse(
        LoadOnceKeepPacked([path] { return LoadPictureAsIndexes(path); }));
  }
}
