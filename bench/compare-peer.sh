#!/usr/bin/env bash
# Opens the same generated packets in Larkpost and in the peer reader, rounds
# interleaved, and prints each side's time and peak memory with the ratios.
#
#   bench/compare-peer.sh [-b BUILD_DIR] [-r ROUNDS] [-s SHAPE] [-w WORK_DIR] [SIZE...]
#
# BUILD_DIR (default build/release) must hold larkpost-make-sample and
# src/larkpost-inspect; SIZE is a message count (default 1000 100000 300000);
# ROUNDS defaults to 3; WORK_DIR defaults to a fresh temporary directory that is
# removed at the end (a given one is kept). Packets are written there, both
# readers unpack there, and a packet is deleted once its size is measured.
#
# SHAPE is the kind of generated packet (larkpost-make-sample --shape), each
# measured on its own and labelled in every row; -s may be given twice, and
# without it both are measured:
#   words  2,000 names, 30,000 subjects, bodies of 23 words that deflate to a
#          fifth (100,000 messages: a 31 MB .QWK): many distinct header texts
#   text   150 names, 1,500 subjects, bodies that deflate as real mail does,
#          to about 0.39 (100,000 messages: a .QWK of about 56 MB): the time
#          unpacking takes, with few distinct header texts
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
shapes=()

usage() {
  echo "usage: $0 [-b BUILD_DIR] [-r ROUNDS] [-s words|text] [-w WORK_DIR] [SIZE...]" >&2
  exit 2
}

while getopts "b:r:s:w:h" option; do
  case "$option" in
    b) build=$OPTARG ;;
    r) rounds=$OPTARG ;;
    s)
      case "$OPTARG" in
        words | text) [[ " ${shapes[*]} " == *" $OPTARG "* ]] || shapes+=("$OPTARG") ;;
        *) echo "$0: SHAPE must be words or text, not '$OPTARG'" >&2; exit 2 ;;
      esac
      ;;
    w) work=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
if (($# > 0)); then sizes=("$@"); fi
if ((${#shapes[@]} == 0)); then shapes=(words text); fi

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

# SHAPE SIZE SIDE ROUND SECONDS PEAK_KB
record() {
  echo "$1 $2 $3 $4 $(<"$work/run.out")" >>"$results"
}

# The name of the first conference in control.dat (line 13, after the header
# lines and the number of the first conference), as the area list shows it.
first_conference() {
  sed -n '13{s/\r$//;p;q}' "$1"
}

# SHAPE SIZE: writes $work/sample-SHAPE-SIZE/ and its packet $work/SHAPE-SIZE.QWK.
make_packet() {
  local shape=$1 size=$2 dir="$work/sample-$1-$2" packet="$work/$1-$2.QWK"
  mkdir -p "$dir"
  "$make_sample" --shape "$shape" "$dir" "$size" >/dev/null
  # The welcome screen control.dat names, as systems send one.
  printf 'Welcome to the sample board.\r\n' >"$dir/WELCOME"
  rm -f "$packet"
  zip -q -j "$packet" "$dir/MESSAGES.DAT" "$dir/control.dat" "$dir/WELCOME"
  printf '%s, %s messages: %s bytes .QWK, %s bytes MESSAGES.DAT\n' "$shape" "$size" \
    "$(stat -c %s "$packet")" "$(stat -c %s "$dir/MESSAGES.DAT")"
}

echo "larkpost: $inspect"
if [[ -n $peer ]]; then echo "peer: $peer"; else echo "peer: mm is not on PATH; the peer is absent, Larkpost's figures alone"; fi
echo "rounds: $rounds, shapes: ${shapes[*]}, work dir: $work"

first_run=1
for shape in "${shapes[@]}"; do
  for size in "${sizes[@]}"; do
    make_packet "$shape" "$size"
    packet="$work/$shape-$size.QWK"
    area=$(first_conference "$work/sample-$shape-$size/control.dat")
    # One untimed run of each side first: it fills the page cache for both alike
    # and lets the peer write its rc file behind its first-time screen.
    ours "$packet"
    if [[ -n $peer ]]; then
      if ((first_run)); then theirs "$packet" "$area" --first-run; else theirs "$packet" "$area"; fi
      first_run=0
    fi
    for ((round = 1; round <= rounds; round++)); do
      ours "$packet"
      record "$shape" "$size" larkpost "$round"
      if [[ -n $peer ]]; then
        theirs "$packet" "$area"
        record "$shape" "$size" peer "$round"
      fi
    done
    rm -rf "$work/sample-$shape-$size" "$packet"
  done
done

echo
# Ratios are taken round by round, each side's run against the other's of the
# same round, so that a disturbance both runs of a round share cancels out.
awk -v with_peer="$([[ -n $peer ]] && echo 1 || echo 0)" '
  function low(a, b) { return (a == "" || b < a) ? b : a }
  function high(a, b) { return (a == "" || b > a) ? b : a }
  function span(a, b, format) { return sprintf(format "-" format, low(a, b), high(a, b)) }
  function row(what, n, side, time, peak) { printf "%-6s %-9s %-9s %-16s %-18s\n", what, n, side, time, peak }
  {
    run = $1 SUBSEP $2; key = run SUBSEP $3
    tmin[key] = low(tmin[key], $5); tmax[key] = high(tmax[key], $5)
    kmin[key] = low(kmin[key], $6); kmax[key] = high(kmax[key], $6)
    t[key, $4] = $5; k[key, $4] = $6
    if (!(run in seen)) { seen[run] = 1; shape[++count] = $1; size[count] = $2 }
  }
  END {
    row("shape", "messages", "side", "time s", "peak RSS MiB")
    for (i = 1; i <= count; i++) {
      s = shape[i]; n = size[i]; l = s SUBSEP n SUBSEP "larkpost"; p = s SUBSEP n SUBSEP "peer"
      row(s, n, "larkpost", span(tmin[l], tmax[l], "%.3f"), span(kmin[l] / 1024, kmax[l] / 1024, "%.1f"))
      if (!with_peer) continue
      row(s, n, "peer", span(tmin[p], tmax[p], "%.3f"), span(kmin[p] / 1024, kmax[p] / 1024, "%.1f"))
      rt = ""; Rt = ""; rk = ""; Rk = ""
      for (r = 1; (l, r) in t; r++) {
        if (!((p, r) in t)) continue
        rt = low(rt, t[l, r] / t[p, r]); Rt = high(Rt, t[l, r] / t[p, r])
        rk = low(rk, k[l, r] / k[p, r]); Rk = high(Rk, k[l, r] / k[p, r])
      }
      row(s, n, "ours/peer", span(rt, Rt, "%.2f"), span(rk, Rk, "%.2f"))
    }
    # Per shape, between its two largest sizes (the runs of a shape are in
    # ascending order of size).
    sides = split(with_peer ? "larkpost peer" : "larkpost", list, " ")
    for (i = 2; i <= count; i++) {
      if (shape[i] != shape[i - 1] || (i < count && shape[i + 1] == shape[i])) continue
      s = shape[i]; a = size[i - 1]; b = size[i]
      printf "\n%s: memory growth per message, %s to %s messages (lowest peaks):\n", s, a, b
      for (j = 1; j <= sides; j++) {
        side = list[j]
        growth = (kmin[s SUBSEP b SUBSEP side] - kmin[s SUBSEP a SUBSEP side]) * 1024 / (b - a)
        printf "  %-9s %.0f B\n", side, growth
      }
    }
  }' "$results"
