#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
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
  # servers the tests start
  postgresql cups
  # screenshots of the example program
  xvfb xauth imagemagick xdotool
)

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${PACKAGES[@]}"
