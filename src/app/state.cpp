/*
 * Defines the one AppState object; static storage zeroes it before main runs.
 */
#include "app/state.h"

AppStateRecord AppState;
