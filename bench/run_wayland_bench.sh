#!/usr/bin/env bash
# Runs the Wayland benchmark under a private headless sway with the integration tests' two
# outputs (sway refuses root, so both run as nobody). Usage: bench/run_wayland_bench.sh BUILD_DIR
set -u
build=${1:?usage: run_wayland_bench.sh BUILD_DIR}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export QUORVEL_VIRTUAL_POINTER=$build/tests/integration/wayland/quorvel_virtual_pointer
source "$root/tests/integration/lib.sh"
source "$root/tests/integration/wayland/wayland_lib.sh"
q_start_sway
q_nobody "$build/bench/quorvel_wayland_bench"
