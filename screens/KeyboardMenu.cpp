/*
 * Turns key presses in a window into moves of a single highlight among its choices. The event
 * filter hands each press to TakeKey, whose result decides whether the key stops here or goes on
 * to the control. Moving and choosing both start from Highlighted, which asks the choices' own
 * callbacks instead of relying on the remembered index. FocusChoice builds those callbacks on the
 * keyboard focus, so for such choices the focus itself is the state.
 */
#include "KeyboardMenu.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <algorithm>

namespace {

// Focus alone is not enough: without the window's keyboard flag no focus frame is drawn, so the
// player sees no highlight.
bool HasKeyboardFocus(const QWidget* control) {
  return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// Needs at least one member, since front() of an empty vector is undefined.
QWidget* FocusTarget(const std::vector<QWidget*>& members) {
  for (QWidget* member : members) {
    const auto* button = qobject_cast<QAbstractButton*>(member);
    if (button && button->isChecked()) return member;
  }
  return members.front();
}

// The focus moves first and the click follows: a click that previews a speed lets the
// next key through while it types, and that key must start from the new option.
bool MoveAlongRow(std::vector<QWidget*> row, int step) {
  // Left and Right follow the places on screen, not the order of the list; the row is a copy, so
  // the caller's order stays.
  std::sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  const auto focused = std::find_if(row.begin(), row.end(), HasKeyboardFocus);
  if (focused == row.end()) return false;
  const auto index = (focused - row.begin()) + step;
  // At either end the key is used up without wrapping: from the first option, step -1 gives index
  // -1 and nothing is clicked.
  if (index < 0 || index >= static_cast<int>(row.size())) return true;
  QWidget* next = row[static_cast<std::size_t>(index)];
  next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  if (auto* button = qobject_cast<QAbstractButton*>(next)) button->click();
  return true;
}

}  // namespace

MenuChoice FocusChoice(std::vector<QWidget*> members) {
  return MenuChoice{
      [members] { return FocusTarget(members)->isVisible(); },
      [members] { return std::any_of(members.begin(), members.end(), HasKeyboardFocus); },
      [members] {
        QWidget* target = FocusTarget(members);
        // The style draws the focus frame only in a window whose focus the keyboard moved.
        target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        target->setFocus(Qt::TabFocusReason);
        // setFocus does nothing for a control that already has the focus, so the frame needs this
        // repaint to appear.
        target->update();
      },
      [members] {
        for (QWidget* member : members) {
          auto* button = qobject_cast<QAbstractButton*>(member);
          if (button && member->hasFocus()) button->click();
        }
      },
      [members](int step) { return MoveAlongRow(members, step); },
  };
}

KeyboardMenu::KeyboardMenu(QWidget* window, std::vector<MenuChoice> choices)
    : QObject(window), window_(window), choices_(std::move(choices)) {
  Watch(window);
}

void KeyboardMenu::Watch(QWidget* widget) {
  widget->installEventFilter(this);
}

bool KeyboardMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && TakeKey(static_cast<const QKeyEvent&>(*event))) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool KeyboardMenu::TakeKey(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const bool arrowsKept = keepsArrows_ && keepsArrows_->hasFocus();
  switch (key.key()) {
    case Qt::Key_Tab:
      Move(key.modifiers() & Qt::ShiftModifier ? -1 : 1);
      return true;
    case Qt::Key_Backtab:
      Move(-1);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (arrowsKept) return false;
      Move(key.key() == Qt::Key_Up ? -1 : 1);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      return MoveAlong(key.key() == Qt::Key_Left ? -1 : 1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (enter_) {
        enter_();
      } else {
        ChooseHighlighted();
      }
      return true;
    case Qt::Key_Space:
      // Returning false lets the focused control receive the space itself.
      if (enter_) return false;
      ChooseHighlighted();
      return true;
    case Qt::Key_Escape:
      if (!escape_) return false;
      escape_();
      return true;
    default:
      return false;
  }
}

// The remembered choice wins while it still reports a highlight; otherwise the first that does, or
// -1 for none.
int KeyboardMenu::Highlighted() const {
  const int count = static_cast<int>(choices_.size());
  if (current_ >= 0 && current_ < count && choices_[current_].highlighted()) return current_;
  for (int index = 0; index < count; ++index) {
    if (choices_[index].highlighted()) return index;
  }
  return -1;
}

void KeyboardMenu::Move(int step) {
  const int count = static_cast<int>(choices_.size());
  const int from = Highlighted();
  // From none, the first step lands on the first choice, or the last going back.
  int index = from >= 0 ? from : (step > 0 ? -1 : count);
  for (int tried = 0; tried < count; ++tried) {
    // Adding count keeps the remainder from going negative: with six choices, -1 from 0 gives 5.
    // Hidden choices are stepped over, and the loop ends after one round if none is shown.
    index = (index + step + count) % count;
    if (choices_[index].shown()) {
      current_ = index;
      choices_[index].highlight();
      return;
    }
  }
}

bool KeyboardMenu::MoveAlong(int step) {
  if (keepsArrows_ && keepsArrows_->hasFocus()) return false;
  const int highlighted = Highlighted();
  // With nothing highlighted, Left and Right alike only bring up the first shown choice.
  if (highlighted < 0) {
    Move(1);
    return true;
  }
  const auto& along = choices_[highlighted].moveAlong;
  return along && along(step);
}

void KeyboardMenu::ChooseHighlighted() {
  const int index = Highlighted();
  if (index >= 0) choices_[index].choose();
}
