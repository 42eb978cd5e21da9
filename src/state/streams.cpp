#include "state/streams.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

void KeepStandardStreamsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is fd itself, as every lower one is open by now, so /dev/null
    // lands there. When it cannot be opened, fd stays closed: nothing better can go there.
    open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
}
