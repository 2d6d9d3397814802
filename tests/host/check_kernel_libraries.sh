#!/usr/bin/env bash
# BLAS and LAPACK come from OpenBLAS alone: libopenblas.so.0 must be among the
# shared object's NEEDED entries, and no other BLAS, LAPACK or LAPACKE
# library may be, so that the LAPACK error handler the library resolves is
# OpenBLAS's (which returns) rather than one that ends the host process.
set -euo pipefail
library=$1
needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "NEEDED: $(echo $needed)"
if ! grep -qx 'libopenblas.so.0' <<<"$needed"; then
  echo "libopenblas.so.0 is not linked"
  exit 1
fi
if grep -E '^lib(lapacke?|blas|cblas|f77blas|refblas|gfortran)[.]so' <<<"$needed"; then
  echo "a second kernel library is linked"
  exit 1
fi
