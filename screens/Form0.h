#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>

#include "ClickLabel.h"
#include "Form.h"

class KeyboardMenu;

namespace form0 {
struct ChoiceDesign;
}

// One borderless picture box of a title-screen choice. It shows its picture at its own
// size and, with mouse tracking on, reports every move of the pointer over it, which it
// keeps from the window beneath so that the window does not take it for its background.
class ChoicePicture : public ClickLabel {
  Q_OBJECT
 public:
  ChoicePicture(const QString& picture, QWidget* parent);

 signals:
  void MouseMoved();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;    // held in its colour table
  QImage stretched_;  // the picture at the size it was last stretched to
};

// The title screen: the first window of the program, open for the whole run. Its
// choices are pairs of pictures, member 0 the normal one and member 1 the highlight in
// front of it.
class Form0 : public Form {
  Q_OBJECT
 public:
  using ChoiceArray = std::array<ChoicePicture*, 2>;

  Form0();

  // Loads the window and shows it without waiting: it is the program's startup window.
  void ShowStartup();
  // Hides member 1 of every choice; the normal pictures are never hidden.
  void HideHighlights();

  ChoiceArray pic_new{};
  ChoiceArray pic_load{};
  ChoiceArray pic_end{};
  ChoiceArray pic_info{};
  ChoiceArray pic_aboutnn{};

 protected:
  void OnLoad() override;
  // There is no close box; a close request from the window manager ends the program as
  // the End choice does.
  bool ClosesFromFrame() const override;

  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void BuildChoice(ChoiceArray& choice, const form0::ChoiceDesign& design,
                   void (Form0::*click)(int));
  void BuildKeyboardMenu();

  void pic_new_Click(int index);
  void pic_load_Click(int index);
  void pic_end_Click(int index);
  void pic_info_Click(int index);
  void pic_aboutnn_Click(int index);

  // The stored progress into CurChapter, and the choices it has opened.
  void ReadProgressIntoCurChapter();
  void ShowLoadWhenOpened();
  void ShowAboutWhenOpened();

  KeyboardMenu* menu_ = nullptr;
};

// The text of the version box: the program's name and its version record.
QString VersionText();
