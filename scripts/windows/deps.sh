#!/usr/bin/env bash
# Makes every third-party part of the Windows build in the cache: the Qt prefix, QCoro, OpenSSL's
# libcrypto and the JSON headers. Each part is skipped when its cached build is already there.
#   scripts/windows/deps.sh      (ELVANE_WIN_CACHE picks the cache, ELVANE_WIN_SDK the shared SDK)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for part in qt-prefix qcoro openssl nlohmann-json; do
  start=$(date +%s)
  folder=$("$here/$part.sh")
  echo "$part: $folder ($(( $(date +%s) - start )) s)"
done
