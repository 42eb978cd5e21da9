# Sourced by the console's end-to-end scripts (e2e.sh, buttons.sh, monitor.sh), each started by
# scripts/console-test in a private mount namespace: WORK/dev becomes this namespace's /dev, holding
# only what the test puts there and null, zero and urandom bound from the machine (never its
# console or its framebuffer); WORK/strace takes each run's system calls for check-calls.
#   private_dev WORK     sets dev and traces
private_dev() {
  dev=$1/dev traces=$1/strace
  mkdir -p "$dev" "$traces"
  local node
  for node in null zero urandom; do
    : >"$dev/$node"
    mount --bind "/dev/$node" "$dev/$node"
  done
  ln -s /proc/self/fd "$dev/fd"  # bash's <(...)
  mount --rbind "$dev" /dev      # with the nodes bound inside it
}
failed=0
fail() { echo "FAIL: $*"; failed=1; }
pass() { echo "ok:   $*"; }
