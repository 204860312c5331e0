#!/usr/bin/env bash
# The test command starts a throwaway school server beside the tests (scripts/with-school-server.sh);
# this shows it answers, as the account the tests run as, and keeps text outside ASCII as it was
# given. Exit 77 (skipped) when ctest runs without it.
set -euo pipefail
[ -n "${DIVIZE_TEST_SERVER:-}" ] || exit 77
got=$(psql "$DIVIZE_TEST_SERVER" -v ON_ERROR_STOP=1 -Atq <<'SQL'
CREATE TEMPORARY TABLE t (n text);
INSERT INTO t VALUES ('Öztürk');
SELECT n FROM t;
SQL
)
[ "$got" = "Öztürk" ] || { echo "the server gave back: $got"; exit 1; }
