/* Reading folders for the console build (newlib has no <dirent.h>): over getdents64. */
#ifndef GP2XLINUX_SYS_DIRENT_H
#define GP2XLINUX_SYS_DIRENT_H
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif
struct dirent {
  uint64_t d_ino;
  unsigned char d_type;
  char d_name[256];
};
typedef struct GpDir DIR;
DIR *opendir(const char *path);
struct dirent *readdir(DIR *dir);
int closedir(DIR *dir);
#ifdef __cplusplus
}
#endif
#endif
