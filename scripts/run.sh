#!/usr/bin/env bash
# Installs what is needed, builds and starts the program. Arguments go to the
# program (for example: service, --simulator).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Only the program and the files it reads at run time (language files, the
# simulator's configuration); the tests are built by scripts/test.sh.
bash scripts/build.sh vexlor vexlor_resources
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting on a virtual X server (xvfb-run)."
  exec xvfb-run -a build/bin/vexlor "$@"
fi
exec build/bin/vexlor "$@"
