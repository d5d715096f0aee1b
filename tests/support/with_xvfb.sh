#!/usr/bin/env bash
# Runs a test program (the arguments) on an X server of its own (Xvfb, no
# window manager) through Qt's xcb platform, so that tests can read what the
# program writes into its windows' X properties. The server listens on no
# TCP port, picks a free display itself and is always ended afterwards. When
# Xvfb cannot be started, the program still runs, offscreen, with
# LARKPOST_NO_X saying why, and its X tests skip.
# Exits with the program's exit status.
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 program [arguments...]" >&2
  exit 2
fi

if ! command -v Xvfb >/dev/null; then
  LARKPOST_NO_X="Xvfb is not installed (Debian: xvfb)" QT_QPA_PLATFORM=offscreen "$@"
  exit $?
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/larkpost-x.XXXXXX") || exit 1
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
# Under LeakSanitizer the system's own keepings of Qt's xcb platform are not
# the program's leaks.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/x11_leaks.supp"

program_pid=
run_program() {
  "$@" &
  program_pid=$!
  wait "$program_pid"
}
on_signal() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  exit "$1"
}
trap stop_server EXIT
trap 'on_signal 129' HUP
trap 'on_signal 130' INT
trap 'on_signal 143' TERM

# -displayfd: the server writes the display it took once it accepts clients.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$dir/display" >"$dir/server.log" 2>&1 &
server_pid=$!

display=
for _ in $(seq 100); do
  kill -0 "$server_pid" 2>/dev/null || break
  display=$(tr -dc '0-9' <"$dir/display")
  [ -n "$display" ] && break
  sleep 0.1
done

if [ -z "$display" ]; then
  reason="Xvfb did not start: $(tail -n 3 "$dir/server.log" | tr '\n' ' ')"
  LARKPOST_NO_X="$reason" QT_QPA_PLATFORM=offscreen run_program "$@"
  exit $?
fi

DISPLAY=":$display" QT_QPA_PLATFORM=xcb XAUTHORITY=/dev/null run_program "$@"
exit $?
