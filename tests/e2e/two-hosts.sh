#!/bin/sh
# Runs a command on "host A" of two private hosts: two network namespaces,
# each with loopback up, joined by a veth pair. The command finds the rest in
# its environment:
#   ORVANE_IP          the ip command, to start programs on host B
#   ORVANE_NETNS_B     host B's namespace, for "ip netns exec"
#   ORVANE_ADDRESS_A   host A's address on the link
#   ORVANE_ADDRESS_B   host B's address on the link
# The names carry this script's process id, so runs side by side never meet.
# On every way out, whatever still runs inside the two namespaces is stopped
# and the namespaces are deleted, which takes the link with them.
# Needs root; exits with 77 (skipped) without it.

skip() {
  echo "skipped: $1" >&2
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "needs root to make network namespaces"
ip_command=$(command -v ip) || skip "needs the ip command (iproute2)"

ns_a="orvane-a-$$"
ns_b="orvane-b-$$"
link_a="orva$$"
link_b="orvb$$"
address_a=10.213.5.1
address_b=10.213.5.2

cleanup() {
  for ns in "$ns_a" "$ns_b"; do
    [ -e "/run/netns/$ns" ] || [ -e "/var/run/netns/$ns" ] || continue
    pids=$(ip netns pids "$ns" 2>/dev/null)
    # shellcheck disable=SC2086 # one process id per word
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null
    ip netns delete "$ns" || echo "could not delete network namespace $ns" >&2
  done
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "cannot set up the two hosts: $1" >&2
  exit 1
}

ip netns add "$ns_a" 2>/dev/null || skip "cannot make a network namespace"
ip netns add "$ns_b" || fail "namespace $ns_b"
ip link add "$link_a" netns "$ns_a" type veth peer name "$link_b" netns "$ns_b" ||
  fail "veth pair $link_a/$link_b"
set_up_host() { # namespace link address
  ip -n "$1" link set lo up || fail "loopback in $1"
  ip -n "$1" address add "$3/30" dev "$2" || fail "address of $2"
  ip -n "$1" link set "$2" up || fail "link $2"
}
set_up_host "$ns_a" "$link_a" "$address_a"
set_up_host "$ns_b" "$link_b" "$address_b"

# Waited for in the background, so a signal to this script cleans up at once.
ip netns exec "$ns_a" env ORVANE_IP="$ip_command" ORVANE_NETNS_B="$ns_b" \
  ORVANE_ADDRESS_A="$address_a" ORVANE_ADDRESS_B="$address_b" "$@" &
wait $!
status=$?
exit "$status"
