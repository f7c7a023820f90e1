#!/usr/bin/env bash
# Installs, from Debian's packages, what the tools around the engine need and the machine
# lacks: the command line's option parser, the optimiser, GNU parallel for sharded
# ensembles, Chromium for the report's browser test, and Python's bindings and libraries.
# The engine itself needs only the compiler, CMake and GoogleTest. Safe to run again: it
# installs nothing when everything is there.
set -euo pipefail

packages=(
  libcli11-dev        # command-line options
  libnlopt-cxx-dev    # calibration's optimiser (NLopt, with its C++ interface)
  parallel            # GNU parallel: ensembles split into shards
  chromium            # renders the HTML report in its test
  pybind11-dev python3-dev python3-numpy python3-pandas python3-pytest
  python3-dask python3-distributed python3-matplotlib
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
