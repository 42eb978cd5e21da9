/*
 * Frees the layout tables and nulls their pointers, so a repeated call does nothing.
 */
#include "unit/display_tables.h"

#include "state/state.h"

void FreeLayoutTables() {
  delete[] AppState.BattLvs;
  delete AppState.BattPos;
  delete[] AppState.LRParts;
  delete[] AppState.LRPos;
  AppState.BattLvs = AppState.BattPos = AppState.LRParts = AppState.LRPos = nullptr;
}
