/* Counts the instructions a program runs under qemu-user (a TCG plugin), and notes the count each
 * time the program reaches one of a few marked addresses, so that stretches between marks (a frame,
 * one step of it, start-up) can be told apart.
 *   qemu-arm -plugin bench-insncount.so,marks=FILE,out=FILE PROGRAM...
 * marks=FILE: lines "HEXADDRESS NAME" (NAME without spaces); out=FILE gets one line "NAME COUNT"
 * per mark reached, COUNT being the instructions run before it, then "end COUNT" at exit.
 * Debian ships no plugin header, so the few functions of qemu's plugin API used here (API version 1,
 * qemu 7.2) are declared below as qemu-plugin.h declares them. Errors go to standard error: qemu
 * writes the plugin API's own output only with -d plugin. */
#include <inttypes.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* ---- qemu's plugin API, as far as used ---- */
typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb *tb);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void *userdata);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void *userdata);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb *tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void *userdata);
void qemu_plugin_register_vcpu_insn_exec_cb(struct qemu_plugin_insn *insn, qemu_plugin_vcpu_udata_cb_t cb,
                                            enum qemu_plugin_cb_flags flags, void *userdata);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void *userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *tb);
struct qemu_plugin_insn *qemu_plugin_tb_get_insn(const struct qemu_plugin_tb *tb, size_t idx);
uint64_t qemu_plugin_insn_vaddr(const struct qemu_plugin_insn *insn);

__attribute__((visibility("default"))) extern int qemu_plugin_version;
__attribute__((visibility("default"))) int qemu_plugin_version = 1;
__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id, const void *info,
                                                               int argc, char **argv);

/* ---- the counter ---- */
enum { MaxMarks = 256, MaxName = 64 };
struct Mark {
  uint64_t address;
  char name[MaxName];
};
/* A mark inside a translated block: the block's count is added at its start, so the mark's own
 * count is the counter less the block's instructions from the mark on. */
struct MarkHit {
  const struct Mark *mark;
  uint64_t after;
};

static struct Mark Marks[MaxMarks];
static size_t MarkCount;
static uint64_t Executed;
static FILE *Out;

static void BlockRuns(unsigned int vcpu, void *instructions) {
  (void)vcpu;
  __atomic_fetch_add(&Executed, (uint64_t)(uintptr_t)instructions, __ATOMIC_RELAXED);
}

static void MarkReached(unsigned int vcpu, void *data) {
  const struct MarkHit *hit = data;
  (void)vcpu;
  fprintf(Out, "%s %" PRIu64 "\n", hit->mark->name,
          __atomic_load_n(&Executed, __ATOMIC_RELAXED) - hit->after);
}

static const struct Mark *FindMark(uint64_t address) {
  size_t i;
  for (i = 0; i < MarkCount; ++i)
    if (Marks[i].address == address) return &Marks[i];
  return NULL;
}

static void BlockTranslated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
  size_t n = qemu_plugin_tb_n_insns(tb), i;
  (void)id;
  /* Registered first, so it runs before any mark of the same block. */
  qemu_plugin_register_vcpu_tb_exec_cb(tb, BlockRuns, QEMU_PLUGIN_CB_NO_REGS, (void *)(uintptr_t)n);
  if (MarkCount == 0) return;
  for (i = 0; i < n; ++i) {
    struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, i);
    const struct Mark *mark = FindMark(qemu_plugin_insn_vaddr(insn));
    struct MarkHit *hit;
    if (!mark) continue;
    /* Kept for as long as the block may run: qemu keeps no record of it for the plugin. */
    hit = malloc(sizeof *hit);
    if (!hit) continue;
    hit->mark = mark;
    hit->after = n - i;
    qemu_plugin_register_vcpu_insn_exec_cb(insn, MarkReached, QEMU_PLUGIN_CB_NO_REGS, hit);
  }
}

static void Exiting(qemu_plugin_id_t id, void *data) {
  (void)id;
  (void)data;
  fprintf(Out, "end %" PRIu64 "\n", __atomic_load_n(&Executed, __ATOMIC_RELAXED));
  if (Out != stderr) fclose(Out);
}

static int ReadMarks(const char *path) {
  FILE *f = fopen(path, "r");
  char line[160];
  if (!f) return -1;
  while (fgets(line, sizeof line, f)) {
    char name[MaxName];
    unsigned long long address;
    if (sscanf(line, "%llx %63s", &address, name) != 2) continue;
    if (MarkCount == MaxMarks) {
      fclose(f);
      return -1;
    }
    Marks[MarkCount].address = address;
    memcpy(Marks[MarkCount].name, name, sizeof name);
    ++MarkCount;
  }
  fclose(f);
  return 0;
}

int qemu_plugin_install(qemu_plugin_id_t id, const void *info, int argc, char **argv) {
  int i;
  (void)info;
  Out = stderr;
  for (i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "marks=", 6) == 0) {
      if (ReadMarks(argv[i] + 6) != 0) {
        fputs("insncount: cannot read the marks file (or more than 256 marks)\n", stderr);
        return -1;
      }
    } else if (strncmp(argv[i], "out=", 4) == 0) {
      Out = fopen(argv[i] + 4, "w");
      if (!Out) {
        fputs("insncount: cannot write the out file\n", stderr);
        return -1;
      }
    } else {
      fputs("insncount: unknown argument (known: marks=FILE, out=FILE)\n", stderr);
      return -1;
    }
  }
  qemu_plugin_register_vcpu_tb_trans_cb(id, BlockTranslated);
  qemu_plugin_register_atexit_cb(id, Exiting, NULL);
  return 0;
}
