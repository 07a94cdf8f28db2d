#!/usr/bin/env bash
# Installs, builds and starts the tracker.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  echo "No desktop session found: the tracker runs without a window." >&2
  export QT_QPA_PLATFORM=offscreen
fi
exec build/src/app/orvane
