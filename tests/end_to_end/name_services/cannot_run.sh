# shellcheck shell=bash
# Sourced: cannot_run REASON ends a test that cannot run here. Under CI,
# where the install script has put everything a test needs in place, that
# is a failure; elsewhere a skip (CTest's SKIP_RETURN_CODE 77).
if [ -n "${CI:-}" ]; then cannot_run_word=FAIL cannot_run_status=1; else cannot_run_word=skipped cannot_run_status=77; fi
cannot_run() { echo "$cannot_run_word: $*"; exit "$cannot_run_status"; }
