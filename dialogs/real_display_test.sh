#!/usr/bin/env bash
# Runs the controls' real-display tests on Xvfb, where the popup's grab of
# the keyboard and the mouse meets real key presses and clicks (xdotool).
#   real_display_test.sh CONTROLS_TEST
# Exits 77 (skipped) when xvfb-run or xdotool is missing.
set -euo pipefail
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: xvfb-run or xdotool is not installed"
  exit 77
fi
unset WAYLAND_DISPLAY
exec xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb "$1" \
  --gtest_filter='RealDisplayTest.*'
