#pragma once

#include <QPixmap>
#include <array>

#include "Form.h"

class QLabel;
class QPushButton;

// The profile screen: a page about the main character over his portrait, closed with
// its one button.
class Form5 : public Form {
  Q_OBJECT
 public:
  static constexpr int kLineCount = 16;

  Form5();

  // The lines of the page, from the top; Label[0] is the page's first line.
  std::array<QLabel*, kLineCount> Label{};
  QPushButton* Command1 = nullptr;

 protected:
  // No control box: a close request from the window manager is ignored.
  bool ClosesFromFrame() const override { return false; }

 private:
  void BuildLines();
  void Command1_Click();
};
