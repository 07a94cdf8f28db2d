#!/bin/sh
# Runs a command in a private network namespace with only loopback up, so the
# real program can take its real ports without meeting anything else.
# Needs root; exits with 77 (skipped) without it.
if [ "$(id -u)" -ne 0 ] || ! unshare --net true 2>/dev/null; then
  echo "skipped: needs root to make a network namespace" >&2
  exit 77
fi
exec unshare --net -- sh -c 'ip link set lo up && exec "$@"' sh "$@"
