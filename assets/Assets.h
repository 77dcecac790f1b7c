#pragma once

// Registers the pictures stored with the windows (":/title.gif" and the rest). The
// resources live in a static library, so the program says once that it needs them.
void InitAssets();

// Registers the pictures only the settings dialog and the profile show (":/settings.gif",
// ":/profile.gif" and their icons), once: called when one of those windows is made, so
// that nothing of them is read before.
void InitDialogAssets();
