#!/usr/bin/env bash
# The configuration refuses a library or a test that links the real device layer, or compiles its
# source, and takes a program that links it through battmon_link_devices.
#   battery_device_links_test.sh SOURCE-DIR CMAKE
set -u
root=${1:?usage: battery_device_links_test.sh SOURCE-DIR CMAKE}
cmake=${2:-cmake}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# configure NAME EXPECT LINES: a project with the device layer, a program, and LINES; EXPECT is
# "refused" or "taken".
configure() {
  local name=$1 expect=$2 lines=$3 dir="$work/$1"
  mkdir -p "$dir"
  : >"$dir/devices.cpp"
  printf 'int main() { return 0; }\n' >"$dir/main.cpp"
  cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(device_links LANGUAGES CXX)
include($root/cmake/devicelinks.cmake)
add_library(battery_devices OBJECT devices.cpp)
add_library(battery_logic STATIC main.cpp)
add_executable(program main.cpp)
target_link_libraries(program PRIVATE battery_logic)
battmon_link_devices(program)
$lines
battmon_check_device_links()
CMAKE
  local out status
  out=$("$cmake" -S "$dir" -B "$dir/build" 2>&1)
  status=$?
  if [ "$expect" = refused ] && { [ $status = 0 ] || ! grep -q 'real device layer' <<<"$out"; }; then
    echo "FAIL: $name: not refused"
    failed=1
  elif [ "$expect" = taken ] && [ $status != 0 ]; then
    echo "FAIL: $name: refused"
    echo "$out"
    failed=1
  else
    echo "ok: $name"
  fi
}

configure "only the program links the devices" taken ""
configure "a library that links them" refused "target_link_libraries(battery_logic PUBLIC battery_devices)"
configure "a library that links them privately" refused "target_link_libraries(battery_logic PRIVATE battery_devices)"
configure "a test that links them" refused "add_executable(a_test main.cpp)
target_link_libraries(a_test PRIVATE battery_logic battery_devices)"
configure "an interface that carries them" refused "add_library(core INTERFACE)
target_link_libraries(core INTERFACE battery_logic battery_devices)"
configure "a test that compiles their source" refused "add_executable(b_test main.cpp \${CMAKE_SOURCE_DIR}/src/battery/devices.cpp)"
exit $failed
