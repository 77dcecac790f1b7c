#include "CoveredWindow.h"

#include <QBackingStore>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// An empty backing store holds no pixels. Before Qt next paints into it or shows from it,
// it gives it the window's size again and paints the whole window into it.
constexpr QSize kNoPixels(0, 0);

bool HoldsPixels(const QWidget* window) {
  const QBackingStore* store = window->backingStore();
  return store && !store->size().isEmpty();
}

// Keeps a window without pixels for as long as its cover lies over it.
class Covered : public QObject {
 public:
  explicit Covered(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    window->windowHandle()->installEventFilter(this);
  }

  static Covered* Of(QWidget* window) {
    for (QObject* child : window->children()) {
      if (auto* covered = dynamic_cast<Covered*>(child)) return covered;
    }
    return new Covered(window);
  }

  void SetCover(QWidget* cover) { cover_ = cover; }

  // Soon, once what is pending has been painted.
  void LetGoSoon() {
    QTimer::singleShot(0, this, [this] { LetGoIfCovered(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_->windowHandle() && event->type() == QEvent::Expose &&
        !HoldsPixels(window_)) {
      // Shown from the empty backing store, the part would not be drawn at all: marked
      // changed whole, the window is painted anew first.
      window_->update();
    } else if (watched == window_ && event->type() == QEvent::UpdateRequest) {
      // Something in the window changed while it was covered, and it has painted itself
      // whole again.
      LetGoSoon();
    }
    return false;
  }

 private:
  void LetGoIfCovered() {
    QBackingStore* store = window_->backingStore();
    if (!store || !cover_ || !cover_->isVisible() || !window_->isVisible()) return;
    // A window only partly covered keeps its pixels: most of it is still seen.
    if (!cover_->frameGeometry().contains(window_->frameGeometry())) return;
    if (HoldsPixels(window_)) store->resize(kNoPixels);
  }

  QWidget* window_;
  QPointer<QWidget> cover_;
};

// Waits until the cover is first on the screen: by then the covered window has painted
// whatever it still had to, and the window system knows where the cover lies.
class WhenFirstShown : public QObject {
 public:
  WhenFirstShown(QWidget* cover, QWidget* window) : QObject(cover), cover_(cover), window_(window) {
    cover->windowHandle()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Expose || !cover_->windowHandle()->isExposed()) return false;
    if (window_ && window_->windowHandle()) {
      Covered* covered = Covered::Of(window_);
      covered->SetCover(cover_);
      covered->LetGoSoon();
    }
    watched->removeEventFilter(this);
    deleteLater();
    return false;
  }

 private:
  QWidget* cover_;
  QPointer<QWidget> window_;
};

}  // namespace

void LetGoOfPixelsUnder(QWidget* cover, QWidget* window) {
  if (!cover || !window || cover == window || !cover->windowHandle()) return;
  new WhenFirstShown(cover, window);
}
