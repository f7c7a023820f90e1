#!/usr/bin/env bash
# Builds the engine and runs a bundled example job; its output lands beside the job.
#   ./run-example.sh          Example Creek (examples/example.par)
#   ./run-example.sh gated    Bellbird Creek with its gated dam (examples/gated/gated.par)
#   ./run-example.sh snowmelt Alpine Creek with its snowpack (examples/snowmelt/alpine.par)
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  "") folder=examples; par=example.par ;;
  gated) folder=examples/gated; par=gated.par ;;
  snowmelt) folder=examples/snowmelt; par=alpine.par ;;
  *) echo "usage: $0 [gated|snowmelt]" >&2; exit 2 ;;
esac
./setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kova
cd "$folder"
"$OLDPWD/build/default/kova" "$par"
echo "Output file: $folder/$(ls -t *.out | head -n 1)   Log: $folder/${par%.par}.log"
