#pragma once

// Runs every queued event (input, timers, painting) before it returns.
void DoEvents();

// Blocks the user-interface thread: nothing is painted and no input is handled.
void Sleep(int milliseconds);
