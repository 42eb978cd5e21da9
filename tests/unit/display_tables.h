// Releases the four layout tables that BuildLayout made; the program keeps them until it ends.
#pragma once

void FreeLayoutTables();
