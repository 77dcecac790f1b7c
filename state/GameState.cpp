/*
 * Holds the one game state, built on the first Game call.
 */
#include "GameState.h"

GameState& Game() {
  static GameState state;
  return state;
}
