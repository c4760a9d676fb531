#!/usr/bin/env bash
# Installs what is missing, builds, and starts the app. Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/host/elvane_desk "$@"
