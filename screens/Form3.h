#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Form.h"

// The name entry dialog: a prompt, the fixed part of the hero's full name and a box for
// the chosen part. Its caller fills in the prompt and the default name and places it;
// OK, or Enter in the box, takes the name and closes it.
class Form3 : public Form {
  Q_OBJECT
 public:
  Form3();

  QLabel* Label4 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* Command2 = nullptr;

 protected:
  // No frame at all: the dialog closes through OK alone.
  bool ClosesFromFrame() const override { return false; }
  void showEvent(QShowEvent* event) override;

 private:
  void Command2_Click();
};

// The name a player's entry stands for: the entry exactly as typed, or the default name
// when it holds nothing but spaces, half-width or full-width.
QString ChosenCharaName(const QString& entry);
