#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL server:
#   scripts/with-postgres.sh CMD...
# The server lives in a fresh temporary folder, listens on a Unix socket in
# that folder only (no TCP), trusts the user "nuv" (other users log in with
# a password, so tests can check where passwords come from), and is stopped and
# removed when the command ends, whatever its exit status. The command sees
# NUV_PG_HOST (the socket folder), NUV_PG_PORT, NUV_PG_USER and
# NUV_PG_DATABASE; the script exits with the command's status.
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 CMD..." >&2
  exit 2
fi

# The newest installed server version.
PG_BIN=$(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
if [ ! -x "$PG_BIN/initdb" ]; then
  echo "with-postgres: no PostgreSQL server found (install the postgresql package)" >&2
  exit 1
fi

# initdb refuses to run as root: the cluster then belongs to the postgres user.
if [ "$(id -u)" -eq 0 ]; then
  if ! id postgres >/dev/null 2>&1; then
    echo "with-postgres: running as root needs the system user 'postgres'" >&2
    exit 1
  fi
  BASE=/tmp
  as_server() { runuser -u postgres -- "$@"; }
else
  BASE=${TMPDIR:-/tmp}
  as_server() { "$@"; }
fi

PG_DIR=$(mktemp -d "$BASE/nuv-pg-XXXXXX")
# Only the server and this user (root passes anyway) reach the trusting socket.
chmod 700 "$PG_DIR"
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$PG_DIR"; fi
PG_DATA=$PG_DIR/data
SERVER_STARTED=0
CHILD=""

cleanup() {
  if [ "$SERVER_STARTED" = 1 ]; then
    as_server "$PG_BIN/pg_ctl" -D "$PG_DATA" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$PG_DIR"
}
# Signals end the command first, then the EXIT trap ends the server.
on_signal() {
  if [ -n "$CHILD" ]; then
    kill -TERM "$CHILD" 2>/dev/null || true
    wait "$CHILD" 2>/dev/null || true
  fi
  exit "$1"
}
trap cleanup EXIT
trap 'on_signal 129' HUP
trap 'on_signal 130' INT
trap 'on_signal 143' TERM

# The socket lives in our own folder, so any port number gives a unique
# socket name; a random one keeps log lines of parallel runs apart.
PG_PORT=$((20000 + RANDOM % 40000))

as_server "$PG_BIN/initdb" -D "$PG_DATA" -U nuv --auth=trust -E UTF8 --locale=C --no-sync \
  >"$PG_DIR/initdb.log" 2>&1 || {
  cat "$PG_DIR/initdb.log" >&2
  exit 1
}

cat >"$PG_DATA/pg_hba.conf" <<'HBA'
local all nuv trust
local all all scram-sha-256
HBA

SERVER_STARTED=1
as_server "$PG_BIN/pg_ctl" -D "$PG_DATA" -l "$PG_DIR/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$PG_DIR' -c port=$PG_PORT -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
  start >/dev/null || {
  cat "$PG_DIR/server.log" >&2
  exit 1
}

for _ in $(seq 1 100); do
  if "$PG_BIN/pg_isready" -q -h "$PG_DIR" -p "$PG_PORT" -U nuv -d postgres; then break; fi
  sleep 0.1
done
if ! "$PG_BIN/pg_isready" -q -h "$PG_DIR" -p "$PG_PORT" -U nuv -d postgres; then
  echo "with-postgres: the server does not accept connections" >&2
  cat "$PG_DIR/server.log" >&2
  exit 1
fi

export NUV_PG_HOST=$PG_DIR
export NUV_PG_PORT=$PG_PORT
export NUV_PG_USER=nuv
export NUV_PG_DATABASE=postgres

# In the background so that a signal reaches the traps at once rather than
# when the command ends.
set +e
"$@" <&0 &
CHILD=$!
wait "$CHILD"
STATUS=$?
CHILD=""
set -e
exit "$STATUS"
