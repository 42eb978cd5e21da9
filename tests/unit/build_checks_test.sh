#!/usr/bin/env bash
# The configuration stops at once, with words a person can act on, on a font that is not there (it
# names BATTMON_FONT_SOURCE) and on a packaging/changelog whose newest entry is not for project()'s
# version. Each case configures the source tree, seen through links, with its own packaging folder.
#   build_checks_test.sh SOURCE-DIR CMAKE GENERATOR
set -u
root=${1:?usage: build_checks_test.sh SOURCE-DIR CMAKE GENERATOR}
cmake=${2:-cmake}
generator=${3:-Ninja}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"

tree=$work/tree
mkdir "$tree"
for entry in "$root"/*; do
  case ${entry##*/} in build | packaging) ;; *) ln -s "$entry" "$tree/" ;; esac
done
cp -r "$root/packaging" "$tree/packaging"
cp "$tree/packaging/changelog" "$work/changelog"
version=$(sed -n 's/^project(battmon VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
: >"$work/font.ttf"  # the checks look only for the file

# configure NAME FONT CHANGELOG-TOP EXPECTED...: configuring fails and says each EXPECTED text.
configure() {
  local name=$1 font=$2 top=$3 dir=$work/build-$RANDOM
  shift 3
  { echo "$top"; tail -n +2 "$work/changelog"; } >"$tree/packaging/changelog"
  "$cmake" -S "$tree" -B "$dir" -G "$generator" -DBATTMON_TESTS=OFF -DBATTMON_FONT_SOURCE="$font" \
    >"$work/out" 2>"$work/err"
  local status=$? ok=1 text
  [ $status -ne 0 ] || ok=0
  for text in "$@"; do
    tr -s ' \n' ' ' <"$work/err" | grep -qF -- "$text" || ok=0
  done
  report "$name (status $status)" $ok
}

configure "a font that is not there" "$work/none.ttf" "$(head -n 1 "$work/changelog")" \
  "The font $work/none.ttf is missing" "fonts-dejavu-core" "-DBATTMON_FONT_SOURCE=/path/to/font.ttf"
configure "a changelog headed by an older version" "$work/font.ttf" "battmon (1.1.9) unstable; urgency=medium" \
  "packaging/changelog's newest entry (battmon (1.1.9) unstable; urgency=medium)" "is not for version $version"
configure "a changelog headed by another package" "$work/font.ttf" "battlog ($version) unstable; urgency=medium" \
  "is not for version $version"
summary
