// The standard descriptors 0, 1 and 2, open before anything else opens a file.
#pragma once

// Opens /dev/null on each of 0, 1 and 2 that is closed, so no later file takes their place.
void KeepStandardStreamsOpen();
