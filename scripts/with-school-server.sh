#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster of its own: made with initdb in a
# temporary folder, listening only on a Unix socket in that folder, started as an unprivileged
# account when run as root (the server refuses root), and stopped and removed when the command
# ends, whether it passed, failed or was interrupted. The command finds the server through
# libpq's own variables (PGHOST, PGPORT, PGUSER, PGDATABASE) and DIVIZE_TEST_SERVER, a
# connection string for the tests. The login divize_password (made by the tests that need it)
# must give a password, as an office's logins do; every other login is trusted.
#   scripts/with-school-server.sh COMMAND [ARGUMENT...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: scripts/with-school-server.sh COMMAND [ARGUMENT...]" >&2; exit 2; }

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }

folder=$(mktemp -d)
as=()
if [ "$(id -u)" -eq 0 ]; then
  account=postgres
  id "$account" > /dev/null 2>&1 || account=nobody
  chown "$account" "$folder"
  as=(runuser -u "$account" --)
fi
port=5432  # the socket is in our own folder, so no other server's port is in the way

stop() {
  "${as[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop > /dev/null 2>&1 || true
  rm -rf "$folder"
}
trap stop EXIT
trap 'exit 130' INT TERM

"${as[@]}" "$bin/initdb" -D "$folder/data" -U divize -A trust -E UTF8 --locale=C.UTF-8 \
  > "$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
"${as[@]}" sed -i '1i local all divize_password scram-sha-256' "$folder/data/pg_hba.conf"
"${as[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$folder' -p $port -c fsync=off" \
  start > /dev/null || { cat "$folder/server.log" >&2; exit 1; }

export PGHOST="$folder" PGPORT="$port" PGUSER=divize PGDATABASE=postgres
export DIVIZE_TEST_SERVER="host=$folder port=$port user=divize dbname=postgres"
status=0
"$@" || status=$?
exit "$status"
