#pragma once

#include <QPixmap>
#include <QPushButton>
#include <array>

#include "Form.h"
#include "Gdi.h"

// A graphical command button: its face shows a picture, centred, behind the caption,
// over the button's background colour where the picture does not reach.
class PictureButton : public QPushButton {
  Q_OBJECT
 public:
  PictureButton(const QString& caption, const QString& picture, ColorRef backColor,
                QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap face_;
  QColor backColor_;
};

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
