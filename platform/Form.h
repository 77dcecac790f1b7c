#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QEventLoop;

// A window of the program. It is created from its design each time it is shown and
// destroyed after it has been unloaded; its handlers are the virtual On... members.
class Form : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTwipsPerPixel = 15;

  explicit Form(QWidget* parent = nullptr);

  // Runs the Load handler once, before the window is first shown or used.
  void Load();
  // Shows the window and returns when it has been unloaded; every window's events and
  // timers go on meanwhile, but only this window takes input.
  void ShowModal();
  // Runs the Unload handler, hides the window and releases the caller waiting in
  // ShowModal; the window is deleted once ShowModal has returned to that caller.
  void Unload();
  bool IsUnloaded() const { return unloaded_; }
  bool IsShownModally() const { return loop_ != nullptr; }

 signals:
  // Emitted by Unload, after the Unload handler.
  void Unloaded();

 public:
  // Outer window position in twips.
  int TopTwips() const { return y() * kTwipsPerPixel; }
  int LeftTwips() const { return x() * kTwipsPerPixel; }
  void SetTopTwips(int twips);
  void SetLeftTwips(int twips);
  // Placed by its caller instead of centred on the screen.
  void SetPlacedByCaller() { placedByCaller_ = true; }
  // The window this one is shown from: the window manager keeps this one above it, and
  // it gets the keyboard back when this one closes. Without one, the window that has the
  // keyboard when this one is shown gets it back.
  void SetOpener(QWidget* opener) { opener_ = opener; }

  // While key preview is on, OnKeyDown sees the window's keys first.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool on) { keyPreview_ = on; }

 protected:
  virtual void OnLoad() {}
  virtual void OnUnload() {}
  // keyCode may be set to 0 to discard the key.
  virtual void OnKeyDown(int& keyCode, Qt::KeyboardModifiers shift);
  // Whether the window manager's close request unloads the window; windows without a
  // control box ignore it.
  virtual bool ClosesFromFrame() const { return true; }

  // A fixed client size; the player cannot resize the window.
  void SetClientSize(int width, int height);
  // The window's icon, from its 16 x 16 and 32 x 32 pictures.
  void SetIcons(const QString& small16, const QString& large32);
  // A fixed dialog frame without title bar: a border, and no caption, control box,
  // minimise or maximise button. type is the window's kind (Qt::Window, Qt::Dialog, or
  // Qt::Tool for a window left out of the task bar).
  void SetBorderWithoutTitle(Qt::WindowType type);
  // The picture stored with the window, drawn at its top-left corner behind the controls.
  void SetPicture(const QString& path);
  void CentreOnScreen();

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QImage picture_;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool keyPreview_ = false;
  bool placedByCaller_ = false;
  bool borderWithoutTitle_ = false;
  QEventLoop* loop_ = nullptr;
  QPointer<QWidget> opener_;
};

// Loads and shows a new window of type F modally; it must not be used after this
// returns, as it is deleted once control is back in the event loop.
template <typename F>
void ShowNewModal() {
  auto* form = new F;
  form->ShowModal();
}

// Waits, letting every event through, until form has been unloaded; at once when it
// already has been or is gone.
void WaitUntilUnloaded(Form* form);
