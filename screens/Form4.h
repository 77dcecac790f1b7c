#pragma once

#include <array>

#include "Form.h"
#include "PictureButton.h"

// The chapter select screen: one button for each chapter the stored progress has opened,
// and BACK.
class Form4 : public Form {
  Q_OBJECT
 public:
  static constexpr int kButtonCount = 6;  // chapters 1 to 4, the epilogue, BACK
  static constexpr int kChapterButtons = 5;

  Form4();

  // Shows the button of every chapter the stored progress has opened; hides none.
  void ShowUnlockedChapters();

  std::array<PictureButton*, kButtonCount> Command1{};

 protected:
  void OnLoad() override;
  // No control box: a close request from the window manager is ignored.
  bool ClosesFromFrame() const override { return false; }

 private:
  void Command1_Click(int index);
};
