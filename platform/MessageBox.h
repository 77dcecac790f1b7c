#pragma once

#include <QString>

// A message box with an OK button only and no icon; returns when it has been answered.
void MsgBox(const QString& text, const QString& title);
