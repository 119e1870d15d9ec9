#!/usr/bin/env bash
# Single entry point: installs what is missing, builds, and runs the demo, the tests or the benchmarks.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$ROOT"

usage() {
  cat <<'EOT'
Usage: ./build.sh COMMAND [ARGS...]

  demo            install missing packages, build Release, run the demo
  test [REGEX]    install missing packages, build the sanitised test configuration, run the tests
                  (REGEX, when given, is passed to ctest -R to run only matching tests)
  tsan            build the multi-threaded tests with ThreadSanitizer (build/tsan) and run them (CTest label
                  "threads"); any data race fails them
  bench [FILTER]  build Release and run the benchmarks (FILTER goes to --benchmark_filter)
  fuzz [SECONDS] [HARNESS...]
                  build the libFuzzer harnesses of fuzz/ with clang and run each for SECONDS (default 60),
                  two at a time; new failing inputs are left in build/fuzz/findings/<harness>/
  build           install missing packages and build Release only
  deps            install missing packages only
EOT
}

JOBS="${JOBS:-$(nproc)}"

install_deps() {
  local missing=() pkg
  while IFS= read -r pkg; do
    pkg="${pkg%%#*}"
    pkg="$(echo "$pkg" | xargs)"
    [ -z "$pkg" ] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done <"$ROOT/deps/debian-packages.txt"
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "== Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

setup_ccache() {
  if command -v ccache >/dev/null 2>&1; then
    # The cache lives outside the source tree; precompiled headers need the sloppiness settings.
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tarvik-ccache}"
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    # A size set in the cache's own configuration wins over the default here.
    if [ -z "${CCACHE_MAXSIZE:-}" ] && ! grep -qs "^max_size" "$CCACHE_DIR/ccache.conf"; then
      export CCACHE_MAXSIZE=5G
    fi
    # Paths are hashed relative to the checkout, so that a fresh clone elsewhere (as CI makes) hits the cache; the
    # compile lines map the checkout's folder out of the debug information (cmake/README.md), so the working folder
    # need not be hashed away: a cached object never carries another checkout's paths.
    export CCACHE_BASEDIR="$ROOT"
    CCACHE_ARG=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  else
    CCACHE_ARG=()
  fi
}

configure_and_build() {
  local dir="$1" type="$2"
  shift 2
  setup_ccache
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${CCACHE_ARG[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

RELEASE_DIR="$ROOT/build/release"
TEST_DIR="$ROOT/build/test"
TSAN_DIR="$ROOT/build/tsan"
FUZZ_DIR="$ROOT/build/fuzz"

# One harness fuzzed for a while: its corpus grows in build/fuzz/corpus/<harness> (seeded from fuzz/corpus), a
# failing input lands in build/fuzz/findings/<harness>/ and the run's last lines (executions, coverage) are printed.
run_fuzzer() {
  local h="$1" seconds="$2" work="$FUZZ_DIR/corpus/$1" found="$FUZZ_DIR/findings/$1" log="$FUZZ_DIR/logs/$1.log"
  mkdir -p "$work" "$found" "$(dirname "$log")"
  local status=0
  (cd "$found" && ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/fuzz/lsan.supp}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    "$FUZZ_DIR/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 "$work" "$ROOT/fuzz/corpus/$h" >"$log" 2>&1) || status=$?
  local stats
  # A run that failed has no closing statistics: grep finding nothing must not end the script before its report.
  stats="$(grep -aE '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 | tr -s '[:space:]' ' ' || true)"
  if [ "$status" -ne 0 ]; then
    echo "== $h: FAILED (see $log; input in $found)"
  else
    echo "== $h: $stats"
  fi
  return "$status"
}

cmd="${1:-}"
[ $# -gt 0 ] && shift
case "$cmd" in
  deps)
    install_deps
    ;;
  build)
    install_deps
    configure_and_build "$RELEASE_DIR" Release -DTARVIK_BUILD_TESTS=OFF
    ;;
  demo)
    install_deps
    configure_and_build "$RELEASE_DIR" Release -DTARVIK_BUILD_TESTS=OFF
    export TARVIK_HOME="${TARVIK_HOME:-$ROOT/build/demo-home}"
    "$RELEASE_DIR/app/tarvik-cli/tarvik-cli" demo --data "$ROOT/data" --plots "$RELEASE_DIR"
    ;;
  test)
    install_deps
    configure_and_build "$TEST_DIR" Sanitize -DTARVIK_BUILD_BENCH=OFF
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    ctest_args=(--test-dir "$TEST_DIR" --output-on-failure -j "$JOBS")
    [ $# -gt 0 ] && ctest_args+=(-R "$1")
    ctest "${ctest_args[@]}"
    ;;
  tsan)
    install_deps
    setup_ccache
    cmake -S "$ROOT" -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Tsan -DTARVIK_BUILD_BENCH=OFF "${CCACHE_ARG[@]}" >/dev/null
    # Only the programs of the "threads" tests: the rest of the suite runs in the test configuration.
    cmake --build "$TSAN_DIR" -j "$JOBS" --target test_threads
    # The suppressions leave out the oneTBB pool's own hand-over of tasks, which the packaged library hides.
    export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/threads/tsan_tbb.supp}"
    # ThreadSanitizer cannot map its shadow memory under the large address randomisation of recent kernels:
    # the tests run without it when setarch is there.
    runner=()
    if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
      runner=(setarch "$(uname -m)" -R)
    fi
    "${runner[@]}" ctest --test-dir "$TSAN_DIR" --output-on-failure -L threads
    ;;
  bench)
    install_deps
    configure_and_build "$RELEASE_DIR" Release -DTARVIK_BUILD_TESTS=OFF
    filter="${1:-.}"
    for b in "$RELEASE_DIR"/bench/bench_*; do
      [ -x "$b" ] || continue
      echo "== $(basename "$b")"
      "$b" --benchmark_filter="$filter"
    done
    ;;
  fuzz)
    install_deps
    seconds="${1:-60}"
    [ $# -gt 0 ] && shift
    setup_ccache
    cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DTARVIK_FUZZ=ON -DTARVIK_BUILD_TESTS=OFF -DTARVIK_BUILD_BENCH=OFF \
      "${CCACHE_ARG[@]}" >/dev/null
    cmake --build "$FUZZ_DIR" -j "$JOBS"
    harnesses=("$@")
    if [ "${#harnesses[@]}" -eq 0 ]; then
      for f in "$ROOT"/fuzz/fuzz_*.cpp; do
        h="$(basename "$f" .cpp)"
        harnesses+=("${h#fuzz_}")
      done
    fi
    # Two fuzzers at a time: the machine is shared.
    failed=0
    pids=()
    for h in "${harnesses[@]}"; do
      run_fuzzer "$h" "$seconds" &
      pids+=($!)
      if [ "${#pids[@]}" -ge 2 ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
      fi
    done
    for p in "${pids[@]}"; do wait "$p" || failed=1; done
    exit "$failed"
    ;;
  -h | --help | help)
    usage
    ;;
  *)
    usage
    exit 2
    ;;
esac
