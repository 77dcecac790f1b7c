#pragma once

class QKeyEvent;

// Key codes as the windows' key handlers see them.
constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;

// The code of a pressed key: Enter 13, Space 32, Escape 27, Backspace 8, Tab 9, letters
// their upper-case ASCII code, digits their ASCII code; 0 for keys of no interest.
int KeyCodeOf(const QKeyEvent& event);
