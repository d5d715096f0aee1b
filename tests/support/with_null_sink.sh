#!/usr/bin/env bash
# Runs a test program (the arguments) against a PulseAudio sound server of its
# own that plays into a null sink, so that sounds really play and come to an
# end on a machine without an audio device. The server lives in a temporary
# directory with its own HOME and XDG_RUNTIME_DIR: it never meets the user's
# own sound server, works as root and as a normal user, and is always ended
# and removed afterwards. When no server can be started, the program still
# runs, with LARKPOST_NO_SINK saying why, and its end-of-play tests skip.
# Exits with the program's exit status.
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 program [arguments...]" >&2
  exit 2
fi

if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
  LARKPOST_NO_SINK="pulseaudio or pactl is not installed (Debian: pulseaudio, pulseaudio-utils)" "$@"
  exit $?
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/larkpost-sink.XXXXXX") || exit 1
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    # A server that does not heed TERM within two seconds is killed.
    for _ in $(seq 20); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
# The program runs in the background so that a signal to this script is
# handled at once: the program is ended with it, then the server.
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

mkdir -p "$dir/home" "$dir/runtime"
chmod 700 "$dir/runtime"
socket="$dir/runtime/native"

# No session bus: the server must not announce itself to the user's desktop.
# Should this script be killed outright (no trap runs), the server still
# ends by itself 20 s after its last client has gone.
env -u DBUS_SESSION_BUS_ADDRESS HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" \
  pulseaudio -n --daemonize=no --exit-idle-time=20 --use-pid-file=no --log-target=stderr \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" \
  -L "module-null-sink sink_name=nullsink" \
  >"$dir/server.log" 2>&1 &
server_pid=$!

answered=
for _ in $(seq 100); do
  kill -0 "$server_pid" 2>/dev/null || break
  if HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" PULSE_SERVER="unix:$socket" pactl info >/dev/null 2>&1; then
    answered=yes
    break
  fi
  sleep 0.1
done

if [ -z "$answered" ]; then
  reason="the PulseAudio null sink did not start: $(tail -n 3 "$dir/server.log" | tr '\n' ' ')"
  LARKPOST_NO_SINK="$reason" run_program "$@"
  exit $?
fi

HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" PULSE_SERVER="unix:$socket" run_program "$@"
exit $?
