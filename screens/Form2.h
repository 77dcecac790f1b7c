#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <array>
#include <cstdint>

#include "Form.h"

// The display settings dialog: message speed, manual or automatic advance, the seconds
// before automatic advance and sound effects. A chosen speed is previewed in the
// explanation box; OK is the only way out, and it stores what the dialog shows.
class Form2 : public Form {
  Q_OBJECT
 public:
  static constexpr int kSpeedCount = 4;  // 0 fast, 1 normal, 2 slow, 3 instant
  static constexpr int kModeCount = 2;   // 0 manual, 1 automatic
  static constexpr int kSoundCount = 2;  // 0 "ON", 1 "OFF"

  Form2();

  // The controls; each option array's member index is the value it stands for.
  QLabel* Label1 = nullptr;
  std::array<QRadioButton*, kSpeedCount> Option1{};
  QLabel* Label2 = nullptr;
  QWidget* Frame2 = nullptr;
  std::array<QRadioButton*, kModeCount> Option2{};
  QLabel* lbl_Interval = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QLabel* Label3 = nullptr;
  QWidget* Frame1 = nullptr;
  std::array<QRadioButton*, kSoundCount> Option3{};
  QLabel* Label4 = nullptr;
  QPushButton* Command1 = nullptr;

 protected:
  void OnLoad() override;
  // No control box: the dialog closes through OK alone.
  bool ClosesFromFrame() const override { return false; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildHeadings();
  void BuildSpeedOptions();
  void BuildModeOptions();
  void BuildSoundOptions();
  void BuildExplanationBox();
  void BuildOkButton();
  void BuildKeyboardMenu();
  // The seconds show that the keyboard sets them while their scroll bar has the focus.
  void ShowSecondsFocus(bool focused);

  void Option1_Click(int index);
  void Option2_MouseMove(int index);
  void Option3_MouseMove(int index);
  void VScroll1_Change();
  void Command1_Click();

  // Types the sample at the pace of speed index; false when the dialog was unloaded
  // meanwhile, after which nothing of it may be touched.
  bool TypeSample(int index);
  int16_t SelectedSpeed() const;

  // 1 while a speed preview is typing: a click on another speed then only moves the
  // selection.
  int16_t PreviewBusy = 0;
};
