#!/usr/bin/env bash
# Builds the station and starts it with the bundled test host: fixtra-host
# listens on 127.0.0.1 (port 9901) with the password below and answers a
# freshly made sample tournament (judo, about 400 judoka, seed 1);
# fxnetwork runs from the program folder build/bin. The host is stopped
# when the station closes (or this script is ended).
#
#   bash scripts/run.sh
#   SPORT=badminton bash scripts/run.sh
#
# SPORT (judo or badminton), PLAYERS, SEED, TOURNAMENT (a tournament
# document of your own instead of the sample), PASSWORD, HOST_PORT and
# BUILD_DIR may be set in the environment.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# ccache (when installed: the build compiles through it) hashes the paths
# under the checkout relative to it and not the build folder's own path, so
# another build tree or clone finds what this one compiled; settings of
# your own for the two are kept.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
JOBS=${JOBS:-$(nproc)}
PASSWORD=${PASSWORD:-fixtra}
HOST_PORT=${HOST_PORT:-9901}
SPORT=${SPORT:-judo}
SEED=${SEED:-1}
PLAYERS=${PLAYERS:-}
TOURNAMENT=${TOURNAMENT:-}
case "$SPORT" in
  judo | badminton) ;;
  *)
    echo "run.sh: SPORT must be judo or badminton, not \"$SPORT\"" >&2
    exit 2
    ;;
esac

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target fxnetwork fixtra-host sample-tournament

if [ -z "$TOURNAMENT" ]; then
  TOURNAMENT="$BUILD_DIR/sample-$SPORT.xml"
  "$BUILD_DIR/tools/sample-tournament/sample-tournament" --sport "$SPORT" --seed "$SEED" \
    ${PLAYERS:+--players "$PLAYERS"} --out "$TOURNAMENT"
fi

host_log=$(mktemp)
host_pid=
stop_host() {
  if [ -n "$host_pid" ] && kill -0 "$host_pid" 2>/dev/null; then
    kill "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
  fi
  rm -f "$host_log"
}
trap stop_host EXIT
trap 'exit 130' INT TERM

"$BUILD_DIR/tools/fixtra-host/fixtra-host" --address 127.0.0.1 --port "$HOST_PORT" \
  --password "$PASSWORD" --tournament "$TOURNAMENT" >"$host_log" 2>&1 &
host_pid=$!

# Wait (at most 10 s) until the host says it listens.
for _ in $(seq 100); do
  if grep -q '^listening on ' "$host_log"; then
    break
  fi
  if ! kill -0 "$host_pid" 2>/dev/null; then
    echo "run.sh: fixtra-host did not start:" >&2
    cat "$host_log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q '^listening on ' "$host_log"; then
  echo "run.sh: fixtra-host did not report listening in time" >&2
  exit 1
fi

echo "Test host on 127.0.0.1:$HOST_PORT, password \"$PASSWORD\", tournament $TOURNAMENT"
FXNETWORK_HOST_PORT="$HOST_PORT" "$BUILD_DIR/bin/fxnetwork"
