#!/usr/bin/env bash
# Installs what building, testing and benchmarking quenmath needs on Debian 12.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libopenblas-dev            # BLAS, CBLAS and LAPACK
  liblapacke-dev             # lapack.h for the library (Fortran LAPACK declarations); the
                             # benchmarks also link LAPACKE for their direct-call peers
  libgtest-dev libbenchmark-dev
  libfftw3-dev               # reference transforms for the tests and benchmarks
  python3 python3-numpy python3-scipy python3-mpmath  # generators and fixtures
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
