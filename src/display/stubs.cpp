// Placeholders until the display lands.
#include "display/layout.h"
#include "display/screen.h"
#include "display/statustext.h"

int BuildLayout() { return 0; }
void DrawScreen(uint16_t) {}
void DrawStatusText(uint16_t) {}
