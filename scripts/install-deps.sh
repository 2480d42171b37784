#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run:
#   scripts/install-deps.sh           everything
#   scripts/install-deps.sh example   only what the example program needs
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev
  libpq-dev
  libcups2-dev
  # run: Qt platform plugins and database drivers
  qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-psql fonts-dejavu-core tzdata
  # tests and benchmarks
  googletest libgtest-dev libbenchmark-dev
  # fuzzing: clang, libFuzzer's runtime, the symbolizer for readable reports
  clang-14 libclang-rt-14-dev llvm-14
  # servers the tests start: PostgreSQL, and a print service (cupsd,
  # lpadmin and the pass-through filter) with PDF tools to read what it prints
  postgresql cups cups-daemon cups-client cups-core-drivers poppler-utils
  # screenshots of the example program
  xvfb xauth imagemagick xdotool
)

# A set name picks fewer packages: "example" is what building and running
# the example program needs, without the test tools and servers. Any other
# name, or none, installs everything.
if [ "${1:-}" = "example" ]; then
  NOT_FOR_EXAMPLE=" googletest libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev llvm-14 postgresql cups cups-daemon cups-client cups-core-drivers poppler-utils xvfb xauth imagemagick xdotool "
  EXAMPLE_PACKAGES=()
  for package in "${PACKAGES[@]}"; do
    if [[ "$NOT_FOR_EXAMPLE" != *" $package "* ]]; then EXAMPLE_PACKAGES+=("$package"); fi
  done
  PACKAGES=("${EXAMPLE_PACKAGES[@]}")
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${PACKAGES[@]}"
