#!/usr/bin/env bash
# What `cmake --install` puts on disk, checked with each file's own tool.
#   install_test.sh install BUILD_DIR PREFIX   installs the build into PREFIX (made empty first)
#   install_test.sh CHECK SOURCE_DIR PREFIX    one check of that tree:
#     files     exactly the expected files, the shipped ones the same as their sources
#     desktop   desktop-file-validate, and the entry opens QWK packets named to it
#     metainfo  appstreamcli validate --no-net
#     mime      update-mime-database, then the glob file names every packet pattern
#     man       groff without warnings, man -l, and every option documented
# Exits 0 on success, 1 on a failure (said on stderr), 77 when the check's
# tool is not installed (ctest's SKIP_RETURN_CODE).
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 install|files|desktop|metainfo|mime|man DIR PREFIX" >&2
  exit 2
fi
check=$1
dir=$2
prefix=$3
metainfo=share/metainfo/org.larkpost.larkpost.metainfo.xml

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need() {
  if ! command -v "$1" >/dev/null; then
    echo "SKIP: $1 is not installed (Debian: $2)"
    exit 77
  fi
}

case $check in
install)
  rm -rf "$prefix"
  cmake --install "$dir" --prefix "$prefix" >/dev/null || fail "cmake --install $dir --prefix $prefix"
  ;;

files)
  expected=$(
    {
      printf '%s\n' bin/larkpost bin/larkpost-inspect \
        share/applications/larkpost.desktop \
        share/icons/hicolor/scalable/apps/larkpost.svg \
        share/mime/packages/larkpost.xml \
        "$metainfo" \
        share/man/man1/larkpost.1 share/man/man1/larkpost-inspect.1 \
        share/larkpost/lp.spl share/larkpost/lp.spl.copyright \
        share/doc/larkpost/LICENSE
      for page in "$dir"/resources/manual/*; do
        echo "share/doc/larkpost/manual/$(basename "$page")"
      done
    } | LC_ALL=C sort
  )
  actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
  if [ "$expected" != "$actual" ]; then
    diff <(echo "$expected") <(echo "$actual") >&2
    fail "the installed files differ from the expected ones (< expected, > installed)"
  fi
  for program in bin/larkpost bin/larkpost-inspect; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
  done
  while read -r source installed; do
    cmp -s "$dir/$source" "$prefix/$installed" || fail "$installed is not $source"
  done <<LIST
resources/larkpost.desktop share/applications/larkpost.desktop
resources/icons/larkpost.svg share/icons/hicolor/scalable/apps/larkpost.svg
resources/larkpost-mime.xml share/mime/packages/larkpost.xml
resources/larkpost.metainfo.xml $metainfo
resources/man/larkpost.1 share/man/man1/larkpost.1
resources/man/larkpost-inspect.1 share/man/man1/larkpost-inspect.1
LICENSE share/doc/larkpost/LICENSE
LIST
  ;;

desktop)
  need desktop-file-validate desktop-file-utils
  entry=$prefix/share/applications/larkpost.desktop
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  grep -qx 'Exec=larkpost %f' "$entry" || fail "$entry does not pass a packet to the program"
  grep -qx 'MimeType=application/x-qwk;' "$entry" || fail "$entry does not offer to open QWK packets"
  grep -qx 'Icon=larkpost' "$entry" || fail "$entry does not name the installed icon"
  ;;

metainfo)
  need appstreamcli appstream
  out=$(appstreamcli validate --no-net "$prefix/$metainfo" 2>&1) || fail "appstreamcli: $out"
  grep -q '<launchable type="desktop-id">larkpost.desktop</launchable>' "$prefix/$metainfo" ||
    fail "$metainfo does not name the installed desktop entry"
  ;;

mime)
  need update-mime-database shared-mime-info
  # The database is built in a copy, so the other checks see only what was installed.
  work=$(mktemp -d) || fail "mktemp"
  trap 'rm -rf "$work"' EXIT
  cp -r "$prefix/share/mime" "$work/mime"
  update-mime-database "$work/mime" >/dev/null || fail "update-mime-database"
  [ -f "$work/mime/application/x-qwk.xml" ] || fail "update-mime-database made no application/x-qwk"
  # globs2: weight:type:pattern, with ":cs" after a case-sensitive pattern;
  # these have none, so *.QWK matches as *.qwk does.
  expected=$(for ending in qwk qw0 qw1 qw2 qw3 qw4 qw5 qw6 qw7 qw8 qw9; do
    echo "50:application/x-qwk:*.$ending"
  done | LC_ALL=C sort)
  actual=$(grep ':application/x-qwk:' "$work/mime/globs2" | LC_ALL=C sort)
  if [ "$expected" != "$actual" ]; then
    diff <(echo "$expected") <(echo "$actual") >&2
    fail "globs2 does not hold the packet patterns (< expected, > in globs2)"
  fi
  ;;

man)
  need groff groff-base
  need man man-db
  pages=$prefix/share/man/man1
  for page in larkpost larkpost-inspect; do
    warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$pages/$page.1" 2>&1)
    [ -z "$warnings" ] || fail "groff on $page.1: $warnings"
  done
  program=$(MANWIDTH=200 man -l "$pages/larkpost.1" 2>&1) || fail "man -l larkpost.1"
  for word in 'larkpost - read and answer' '--home DIR' 'LARKPOST_HOME' '~/Larkpost' 'PACKET'; do
    grep -qF -- "$word" <<<"$program" || fail "larkpost.1 does not say $word"
  done
  inspector=$(MANWIDTH=200 man -l "$pages/larkpost-inspect.1" 2>&1) || fail "man -l larkpost-inspect.1"
  # Every option the inspector's own usage names is documented.
  options=$("$prefix/bin/larkpost-inspect" --help 2>&1 | grep -oE -- '--[a-z]+' | sort -u)
  [ -n "$options" ] || fail "larkpost-inspect --help names no options"
  for option in $options inbox database outbox; do
    grep -qF -- "$option" <<<"$inspector" || fail "larkpost-inspect.1 does not document $option"
  done
  ;;

*)
  echo "unknown check $check" >&2
  exit 2
  ;;
esac
