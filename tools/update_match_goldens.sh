#!/usr/bin/env bash
# Writes the golden match transcripts again (tests/Common/Classes/Game/Match/golden/<name>.txt) from the
# main command of a build, one per line of golden/cases.txt, so that a change of rules shows as a diff of
# the transcripts in its commit. Review the diff before committing it.
#   tools/update_match_goldens.sh [BUILD_DIR]    (default build/test; it is built first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
cmake --build "$build" --parallel "${JOBS:-4}" --target morvel morvel_assets
MORVEL_UPDATE_GOLDEN=1 ctest --test-dir "$build" -R '^match_golden_' --output-on-failure --parallel "${JOBS:-4}"
git status --short tests/Common/Classes/Game/Match/golden
