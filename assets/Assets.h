#pragma once

// Registers the pictures stored with the windows (":/title.gif" and the rest, the
// dialogs' own included). The resources live in a static library, so the program says
// once that it needs them.
void InitAssets();
