#!/usr/bin/env bash
# Opens the same generated packets in Larkpost and in the peer reader, rounds
# interleaved, and prints each side's time and peak memory with the ratios.
#
#   bench/compare-peer.sh [-b BUILD_DIR] [-r ROUNDS] [-w WORK_DIR] [SIZE...]
#
# BUILD_DIR (default build/release) must hold larkpost-make-sample and
# src/larkpost-inspect; SIZE is a message count (default 1000 100000 300000);
# ROUNDS defaults to 3; WORK_DIR defaults to a fresh temporary directory that is
# removed at the end (a given one is kept). Packets are written there, both
# readers unpack there, and a packet is deleted once its size is measured.
#
# Larkpost's side is `larkpost-inspect --lines 0 X.QWK`, start to exit. The
# peer's side is `mm X.QWK` (Debian package multimail) in an 80x25 pseudo-
# terminal, from start until its area list is on screen: that is the first
# screen after it has unpacked the packet and indexed the headers, where the
# user can act on the packet, and the inspector's exit marks the same point.
# Peak memory is GNU time's %M: the peak resident set of the program and of the
# children it waited for (the peer's unzip). Without mm on PATH only Larkpost's
# figures print.
#
# Needs: bash, python3, zip (to build the .QWK files), time (GNU time, at
# /usr/bin/time), and for the peer the packages multimail and unzip.
# bench/peer_session.py does the timing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
driver="$root/bench/peer_session.py"
build="$root/build/release"
rounds=3
work=""
sizes=(1000 100000 300000)

usage() {
  echo "usage: $0 [-b BUILD_DIR] [-r ROUNDS] [-w WORK_DIR] [SIZE...]" >&2
  exit 2
}

while getopts "b:r:w:h" option; do
  case "$option" in
    b) build=$OPTARG ;;
    r) rounds=$OPTARG ;;
    w) work=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
if (($# > 0)); then sizes=("$@"); fi

is_count() { [[ $1 =~ ^[1-9][0-9]*$ ]]; }
is_count "$rounds" || { echo "$0: ROUNDS must be a positive number, not '$rounds'" >&2; exit 2; }
for size in "${sizes[@]}"; do
  is_count "$size" || { echo "$0: SIZE must be a positive number, not '$size'" >&2; exit 2; }
done
mapfile -t sizes < <(printf '%s\n' "${sizes[@]}" | sort -n -u)

make_sample="$build/larkpost-make-sample"
inspect="$build/src/larkpost-inspect"
for tool in "$make_sample" "$inspect"; do
  [[ -x $tool ]] || { echo "$0: $tool is missing; build larkpost-make-sample and larkpost-inspect" >&2; exit 1; }
done
command -v zip >/dev/null || { echo "$0: needs zip (Debian package zip) to build the packets" >&2; exit 1; }
command -v python3 >/dev/null || { echo "$0: needs python3" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "$0: needs GNU time at /usr/bin/time (Debian package time)" >&2; exit 1; }
peer=""
if command -v mm >/dev/null; then
  peer=$(command -v mm)
  command -v unzip >/dev/null || { echo "$0: the peer needs unzip (Debian package unzip)" >&2; exit 1; }
fi

own_work=0
if [[ -z $work ]]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/larkpost-compare-XXXXXX")
  own_work=1
else
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
fi
driver_pid=""
peer_pidfile="$work/peer.pid"
rm -f "$peer_pidfile"

cleanup() {
  local status=$?
  if [[ -n $driver_pid ]] && kill -0 "$driver_pid" 2>/dev/null; then
    kill "$driver_pid" 2>/dev/null || true
    wait "$driver_pid" 2>/dev/null || true
  fi
  # The driver ends the reader itself; this is for a driver that was killed outright.
  if [[ -s $peer_pidfile ]]; then
    kill -KILL -- "-$(<"$peer_pidfile")" 2>/dev/null || true
  fi
  rm -f "$peer_pidfile"
  if ((own_work)); then rm -rf "$work"; fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

results="$work/results.txt"
peer_home="$work/peer-home"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR" "$peer_home"
: >"$results"

# Runs the driver in the background so that a signal reaches the trap at once.
timed() {
  python3 "$driver" "$@" >"$work/run.out" &
  driver_pid=$!
  wait "$driver_pid"
  driver_pid=""
}

ours() {
  timed run "$inspect" --lines 0 "$1"
}

theirs() {
  local packet=$1 first_area=$2
  shift 2
  timed peer --reader "$peer" --home "$peer_home" --pidfile "$peer_pidfile" --expect "$first_area" "$@" "$packet"
}

# SIZE SIDE ROUND SECONDS PEAK_KB
record() {
  echo "$1 $2 $3 $(<"$work/run.out")" >>"$results"
}

# The name of the first conference in control.dat (line 13, after the header
# lines and the number of the first conference), as the area list shows it.
first_conference() {
  sed -n '13{s/\r$//;p;q}' "$1"
}

make_packet() {
  local size=$1 dir="$work/sample-$1"
  mkdir -p "$dir"
  "$make_sample" "$dir" "$size" >/dev/null
  # The welcome screen control.dat names, as systems send one.
  printf 'Welcome to the sample board.\r\n' >"$dir/WELCOME"
  rm -f "$work/S$size.QWK"
  zip -q -j "$work/S$size.QWK" "$dir/MESSAGES.DAT" "$dir/control.dat" "$dir/WELCOME"
  printf '%s messages: %s bytes .QWK, %s bytes MESSAGES.DAT\n' "$size" \
    "$(stat -c %s "$work/S$size.QWK")" "$(stat -c %s "$dir/MESSAGES.DAT")"
}

echo "larkpost: $inspect"
if [[ -n $peer ]]; then echo "peer: $peer"; else echo "peer: mm is not on PATH; the peer is absent, Larkpost's figures alone"; fi
echo "rounds: $rounds, work dir: $work"

first_run=1
for size in "${sizes[@]}"; do
  make_packet "$size"
  packet="$work/S$size.QWK"
  area=$(first_conference "$work/sample-$size/control.dat")
  # One untimed run of each side first: it fills the page cache for both alike
  # and lets the peer write its rc file behind its first-time screen.
  ours "$packet"
  if [[ -n $peer ]]; then
    if ((first_run)); then theirs "$packet" "$area" --first-run; else theirs "$packet" "$area"; fi
    first_run=0
  fi
  for ((round = 1; round <= rounds; round++)); do
    ours "$packet"
    record "$size" larkpost "$round"
    if [[ -n $peer ]]; then
      theirs "$packet" "$area"
      record "$size" peer "$round"
    fi
  done
  rm -rf "$work/sample-$size" "$packet"
done

echo
# Ratios are taken round by round, each side's run against the other's of the
# same round, so that a disturbance both runs of a round share cancels out.
awk -v with_peer="$([[ -n $peer ]] && echo 1 || echo 0)" '
  function low(a, b) { return (a == "" || b < a) ? b : a }
  function high(a, b) { return (a == "" || b > a) ? b : a }
  function span(a, b, format) { return sprintf(format "-" format, low(a, b), high(a, b)) }
  {
    key = $1 SUBSEP $2
    tmin[key] = low(tmin[key], $4); tmax[key] = high(tmax[key], $4)
    kmin[key] = low(kmin[key], $5); kmax[key] = high(kmax[key], $5)
    t[key, $3] = $4; k[key, $3] = $5
    if (!($1 in seen)) { seen[$1] = 1; order[++count] = $1 }
  }
  END {
    printf "%-9s %-9s %-16s %-18s\n", "messages", "side", "time s", "peak RSS MiB"
    for (i = 1; i <= count; i++) {
      n = order[i]; l = n SUBSEP "larkpost"; p = n SUBSEP "peer"
      printf "%-9s %-9s %-16s %-18s\n", n, "larkpost", span(tmin[l], tmax[l], "%.3f"),
             span(kmin[l] / 1024, kmax[l] / 1024, "%.1f")
      if (!with_peer) continue
      printf "%-9s %-9s %-16s %-18s\n", n, "peer", span(tmin[p], tmax[p], "%.3f"),
             span(kmin[p] / 1024, kmax[p] / 1024, "%.1f")
      rt = ""; Rt = ""; rk = ""; Rk = ""
      for (r = 1; (l, r) in t; r++) {
        if (!((p, r) in t)) continue
        rt = low(rt, t[l, r] / t[p, r]); Rt = high(Rt, t[l, r] / t[p, r])
        rk = low(rk, k[l, r] / k[p, r]); Rk = high(Rk, k[l, r] / k[p, r])
      }
      printf "%-9s %-9s %-16s %-18s\n", n, "ours/peer", span(rt, Rt, "%.2f"), span(rk, Rk, "%.2f")
    }
    if (count < 2) exit
    a = order[count - 1]; b = order[count]
    printf "\nmemory growth per message, %s to %s messages (lowest peaks):\n", a, b
    sides = split(with_peer ? "larkpost peer" : "larkpost", list, " ")
    for (s = 1; s <= sides; s++) {
      side = list[s]
      growth = (kmin[b SUBSEP side] - kmin[a SUBSEP side]) * 1024 / (b - a)
      printf "  %-9s %.0f B\n", side, growth
    }
  }' "$results"
