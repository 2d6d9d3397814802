#!/usr/bin/env bash
# The special functions' error hook must stay one out-of-line function in
# the shared object's symbol table, and the special functions must really
# call it (an empty function whose calls the compiler dropped would leave a
# breakpoint on it silent).
set -euo pipefail
library=$1
symbols=$(nm -C "$library")
if ! grep -q ' qen::MathErrorHook(int, int)$' <<<"$symbols"; then
  echo "qen::MathErrorHook(int, int) is not in the symbol table"
  exit 1
fi
code=$(objdump -d --no-show-raw-insn "$library")
calls=$(grep -c 'call.*MathErrorHook' <<<"$code" || true)
echo "calls of MathErrorHook: $calls"
if [ "$calls" -lt 10 ]; then
  echo "the special functions no longer call MathErrorHook"
  exit 1
fi
