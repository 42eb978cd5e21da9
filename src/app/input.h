// Input: mode cycling and quit requests from SDL's event queue.
#pragma once
#include <SDL.h>

#include <stdint.h>

// Drains the queue into event, applying each event before polling the next.
void HandleEvents(SDL_Event *event);
uint8_t NextMode(uint8_t mode);
uint8_t PreviousMode(uint8_t mode);
