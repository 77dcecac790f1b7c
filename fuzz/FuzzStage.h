#pragma once

#include <QString>
#include <functional>

#include "StageFixture.h"

// The game window's stage surfaces, without the window, as the stage tests make them.
using FuzzStage = StageSurfaces;

// Makes the application object, the story folder below and the stage surfaces, once,
// and answers the surfaces.
FuzzStage& TheStage();

// Runs one step of an input: a run-time error is what the player would see in the error
// box, so it ends the step, not the run. Anything else thrown ends the run.
void TryStep(const std::function<void()>& step);

// Makes the story folder (scratch/story) with backgrounds 1 and 2, event picture 1 and
// sprites 1, 2, 40 and 100, and makes it the folder the story is read from. Answers it.
QString MakeFuzzStoryFolder();

// Resets the shared game state to what a new game starts with, sound off and messages
// shown at once, so that no input waits on a clock.
void ResetGameForFuzzing();
