#!/usr/bin/env bash
# The shared object's dynamic symbols must be exactly the exports that the
# public header declares.
set -euo pipefail
library=$1
header=$2
exported=$(nm -D --defined-only "$library" | awk '{print $NF}' | sed 's/@.*//' |
  grep -v -E '^(QUENMATH_1)$' | sort -u)
declared=$(grep -o -E '\bQenFunc[0-9]+\s*\(' "$header" | grep -o -E 'QenFunc[0-9]+' | sort -u)
if [ "$exported" != "$declared" ]; then
  echo "exported and declared symbols differ:"
  diff <(echo "$declared") <(echo "$exported") || true
  exit 1
fi
echo "exports match the header: $(echo "$declared" | wc -l) symbols"
