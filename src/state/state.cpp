/*
 * Holds the definition behind the extern AppState, so its users share one record.
 */
#include "state/state.h"

AppStateRecord AppState;
