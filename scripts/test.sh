#!/usr/bin/env bash
# The whole test suite: unit and scene tests under AddressSanitizer + UndefinedBehaviorSanitizer
# with warnings as errors, the offscreen render and window smoke tests; then the same suite once more
# in an optimised (Release) build, as players run it, where faults the sanitizer build hides show;
# then the web build and its browser test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web-tests

# Every tracked C++ source is formatted as .clang-format says.
git ls-files -z '*.cpp' '*.h' '*.hpp' '*.cc' | xargs -0 clang-format --dry-run -Werror

JOBS=${JOBS:-$(nproc)}  # JOBS=n limits the parallel compiles and tests
BUILD=build/asan
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVALE_WERROR=ON -DORVALE_SANITIZE=ON
cmake --build "$BUILD" -j "$JOBS"

export ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 300)

RELEASE=build/release
cmake -S . -B "$RELEASE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALE_WERROR=ON -DORVALE_TESTS=ON
cmake --build "$RELEASE" -j "$JOBS"
(cd "$RELEASE" && ctest --output-on-failure -j "$JOBS" --timeout 300)

# The web build and its browser test (skipped only where the web build script does not exist yet).
if [ -x scripts/build-web.sh ] && [ -f tests/web/package.json ]; then
  JOBS=$JOBS scripts/build-web.sh
  # Each test file starts its own browser; more than a few at once starve each other's pages.
  (cd tests/web && node --test --test-concurrency=4)
fi
