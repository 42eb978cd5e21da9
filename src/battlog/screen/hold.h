// The console's launchers go back to the menu as soon as battlog returns, and the menu draws over
// the screen: what battlog drew there stays a while first.
#pragma once

// Waits seconds when ScreenVariable names a character device (a framebuffer), else returns at once.
void HoldScreen(unsigned seconds);
