#!/usr/bin/env bash
# scripts/test runs every stage whatever the ones before it found, names each failed stage at its
# end and exits 1; with all passing, 0. It runs as a copy in a folder where every stage is a stub
# that notes its name and fails on demand (cmake and ctest stubbed through PATH).
#   build_stages_test.sh SOURCE-DIR
set -u
root=${1:?usage: build_stages_test.sh SOURCE-DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"

fake=$work/tree
mkdir -p "$fake/scripts" "$fake/tests/fuzz" "$fake/tests/powercut" "$fake/bin"
cp "$root/scripts/test" "$fake/scripts/test"
# A stage: notes its name in $work/ran and fails when FAILING names it.
stub=$(cat <<'STUB'
#!/usr/bin/env bash
name=${0#"$FAKE"/}
[ "$name" = bin/ctest ] && name="ctest ${2##*/}"
[ "$name" = bin/cmake ] && exit 0
echo "$name" >>"$RAN"
case ",$FAILING," in *",$name,"*) exit 1 ;; esac
exit 0
STUB
)
for stage in scripts/deps scripts/format scripts/cross-test scripts/console-test tests/fuzz/run \
  tests/powercut/run bin/cmake bin/ctest; do
  printf '%s\n' "$stub" >"$fake/$stage"
  chmod +x "$fake/$stage"
done

all="scripts/deps scripts/format tests/fuzz/run ctest plain ctest asan tests/powercut/run scripts/cross-test scripts/console-test"

# run NAME FAILING EXPECT-STATUS EXPECT-RAN EXPECT-NAMED [scripts/test arguments]: the stages that
# ran (space-separated), and the failed stages named after "== failed:" (one a line, "|" between).
run() {
  local name=$1 failing=$2 status=$3 ran=$4 named=$5 got
  shift 5
  : >"$work/ran"
  FAKE=$fake RAN=$work/ran FAILING=$failing PATH="$fake/bin:$PATH" "$fake/scripts/test" "$@" \
    >"$work/out" 2>"$work/err"
  got=$?
  local ok=1
  [ $got -eq "$status" ] || ok=0
  [ "$(tr '\n' ' ' <"$work/ran")" = "$ran " ] || ok=0
  if [ -z "$named" ]; then
    ! grep -q '^== failed:' "$work/err" || ok=0
  else
    [ "$(sed -n '/^== failed:$/,$p' "$work/err" | tail -n +2 | sed 's/^ *//' | paste -sd'|')" = "$named" ] || ok=0
  fi
  report "$name (status $got)" $ok
}

run "all passing" "" 0 "$all" ""
run "some stages failing" \
  "scripts/format,ctest plain,tests/powercut/run,scripts/console-test" 1 "$all" \
  "formatting|tests, plain build|power cuts|battlog for the console"
run "every stage failing" \
  "scripts/format,tests/fuzz/run,ctest plain,ctest asan,tests/powercut/run,scripts/cross-test,scripts/console-test" \
  1 "$all" \
  "formatting|fuzzing (the crashing input is in build/fuzz)|tests, plain build|tests, asan build|power cuts|cross builds|battlog for the console"
run "--quick, its tests failing" "ctest plain" 1 "scripts/deps scripts/format ctest plain" "tests, plain build" --quick
summary
