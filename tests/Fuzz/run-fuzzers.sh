#!/usr/bin/env bash
# Runs the libFuzzer targets of a build (configured with MORVEL_FUZZ, as the clang sanitizer build is)
# for a fixed time each, and prints what each reached.
#
#   tests/Fuzz/run-fuzzers.sh BUILD_DIR SECONDS [NAME...]     (default: every target of the build)
#
# Inputs the fuzzer finds are kept in BUILD_DIR/fuzz/<name>.work (reused by the next run), a crash in
# BUILD_DIR/fuzz/<name>-crash-<hash> (see CONTRIBUTING.md for turning it into a corpus file), and the
# whole output in BUILD_DIR/fuzz/<name>.log. The exit status is 1 when any target found a fault.
set -euo pipefail

build=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS [NAME...]}
seconds=${2:?usage: run-fuzzers.sh BUILD_DIR SECONDS [NAME...]}
shift 2
fuzz="$build/fuzz"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for fuzzer in "$fuzz"/*_fuzzer; do
    [ -x "$fuzzer" ] && names+=("$(basename "$fuzzer" _fuzzer)")
  done
fi
if [ ${#names[@]} -eq 0 ]; then
  echo "run-fuzzers: no fuzzers in $fuzz (configure with -DMORVEL_FUZZ=ON, clang)" >&2
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for name in "${names[@]}"; do
  # libFuzzer fuzzes folders only (files given alone are just replayed): the seeds are gathered in one.
  seeds="$fuzz/$name.seeds"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$fuzz/$name.work"
  while IFS= read -r seed; do
    [ -n "$seed" ] || continue
    if [ -d "$seed" ]; then
      find "$seed" -type f -exec cp -t "$seeds" --backup=numbered {} +
    else
      cp --backup=numbered "$seed" "$seeds"
    fi
  done < "$fuzz/$name.corpus"
  log="$fuzz/$name.log"
  if "$fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=1 \
      -print_final_stats=1 -artifact_prefix="$fuzz/$name-" "$fuzz/$name.work" "$seeds" > "$log" 2>&1; then
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 | tr -s '[:space:]' ' ' || true)
    echo "fuzz $name: ${seconds} s: ${done_line:-no summary line}"
  else
    status=1
    echo "fuzz $name: FAILED, the last lines of $log:" >&2
    tail -40 "$log" >&2
  fi
done
exit $status
