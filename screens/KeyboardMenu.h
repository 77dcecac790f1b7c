#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// One choice of a window that the keyboard can reach.
struct MenuChoice {
  std::function<bool()> shown;
  // Whether the choice's highlight is the one the player sees now.
  std::function<bool()> highlighted;
  // Shows this choice's highlight and no other.
  std::function<void()> highlight;
  std::function<void()> choose;
  // Left (-1) or Right (1) within the choice, for a row of options; false when the choice
  // has none there.
  std::function<bool(int step)> moveAlong;
};

// Controls that take the focus as one choice: its highlight is the keyboard focus frame,
// which the style shows only once the keyboard has moved the focus. The focus goes to the
// checked member of a group of options, else to the first; choosing clicks the focused
// one. Left and Right move along a row of options, each as a click on it.
MenuChoice FocusChoice(std::vector<QWidget*> members);

// Moves one highlight among a window's shown choices by keyboard: Down and Tab to the
// next, Up and Shift+Tab to the previous, round the ends; none is highlighted until the
// first of these keys. Enter and Space choose the highlighted choice, Escape runs the
// window's escape action when it has one.
class KeyboardMenu : public QObject {
  Q_OBJECT
 public:
  KeyboardMenu(QWidget* window, std::vector<MenuChoice> choices);

  // The keys reach the window or the control with the focus: each is watched.
  void Watch(QWidget* widget);
  void SetEscape(std::function<void()> escape) { escape_ = std::move(escape); }
  // Enter runs this instead of choosing, and Space is left to the focused control.
  void SetEnter(std::function<void()> enter) { enter_ = std::move(enter); }
  // A control that takes Up and Down itself while it has the focus.
  void KeepArrowsFor(QWidget* control) { keepsArrows_ = control; }
  // The choice the pointer has highlighted, so that the keys go on from there.
  void SetCurrent(int index) { current_ = index; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool TakeKey(const QKeyEvent& key);
  int Highlighted() const;
  void Move(int step);
  bool MoveAlong(int step);
  void ChooseHighlighted();

  QWidget* window_;
  std::vector<MenuChoice> choices_;
  std::function<void()> escape_;
  std::function<void()> enter_;
  QWidget* keepsArrows_ = nullptr;
  int current_ = -1;
};
