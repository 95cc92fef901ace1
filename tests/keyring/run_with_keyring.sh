#!/usr/bin/env bash
# Runs a test inside a private D-Bus session with a fresh gnome-keyring. The keyring needs a
# non-empty password, or it never creates the login collection; this one is thrown away with it.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
keyring_password="throwaway-$RANDOM-$RANDOM"
export keyring_password
exec dbus-run-session -- bash -c '
  eval "$(printf %s "$keyring_password" | gnome-keyring-daemon --unlock --components=secrets)"
  unset keyring_password
  exec "$@"' run_with_keyring "$@"
