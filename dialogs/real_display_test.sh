#!/usr/bin/env bash
# Runs the controls' real-display tests on Xvfb, where the popup's grab of
# the keyboard and the mouse meets real key presses and clicks (xdotool).
#   real_display_test.sh CONTROLS_TEST
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
controls_test=$1
host=$(cd "$(dirname "$0")/../host/e2e" && pwd)
# shellcheck source=host/e2e/e2e_lib.sh
source "$host/e2e_lib.sh"
# shellcheck source=host/e2e/xvfb_lib.sh
source "$host/xvfb_lib.sh"

QT_QPA_PLATFORM=xcb "$controls_test" --gtest_filter='RealDisplayTest.*' ||
  fail "the real-display tests failed"

finish controls_real_display
