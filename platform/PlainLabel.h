#pragma once

#include <QLabel>

// A label that shows its caption as it stands: a caption from a script, the settings
// store or the player ("<b>Kai</b>", "Ren<br>Ko") is never read as markup.
inline QLabel* NewPlainLabel(const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}
