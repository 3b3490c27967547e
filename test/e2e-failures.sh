#!/bin/bash
# End to end: a run writes every link it was asked for, or says exactly what
# it could not read or write. One table of cases against the headless Linux
# program, each holding the exit status, the last status text, the lines on
# standard error and the page; the Favorites tree is never changed.
#   - the kernel's refusals for real: io_uring refused by a seccomp filter
#     (set-up, submission, registration), with no descriptor closed that the
#     program did not open;
#   - the plain calls' failures through a fault shim: short reads, EINTR,
#     EMFILE, EIO, a failed write of the page;
#   - a low descriptor limit; an unreadable folder and file (as an
#     unprivileged user); a name that is not UTF-8; a 1 GiB shortcut; a
#     pipe, standard output, a private page; an installed copy run by root;
#     an object planted at the lock's place by another user.
# One concern a run, each its own CTest test:
#   refusals    the kernel's refusals, the shim's failures, a descriptor limit
#   unreadable  what an unprivileged user cannot read
#   trees       trees and outputs of their own
#   places      an installed copy's page, another user's object at the lock
# Usage: e2e-failures.sh CONCERN dezivoz dezivoz-plain seccomp-run fault-shim.so
set -u
concern=$1
shift
case $concern in
  refusals|unreadable|trees|places) ;;
  *) echo "e2e-failures: no such concern: $concern" >&2; exit 2 ;;
esac
program=$(readlink -f "$1")
plain=$(readlink -f "$2")
seccomp=$(readlink -f "$3")
shim=$(readlink -f "$4")
. "$(dirname "$0")/lib.sh"
make_work "fail-$concern"
# Sanitizer builds let the shim come before their runtime.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

fav=$work/home/Favorites
mkdir -p "$fav" "$work/prog" "$work/run"
chmod 755 "$work"
make_fixture "$fav"
# More than one batch of files in one folder, and a file read whole only by
# the page (its address lies past the first block).
for i in $(seq 1 40); do crlf x "http://many.example/$i" > "$fav/sub/m$i.url"; done
cp "$program" "$work/prog/dezivoz"
cp "$plain" "$work/prog/dezivoz-plain"
page=$work/prog/mylinks.html

before=$(snapshot "$fav")

# run PROGRAM [WRAPPER...]: the run, its status, texts and errors; the page
# kept as it came out.
run() {
  local which=$1 start=$SECONDS
  shift
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
     XDG_RUNTIME_DIR="$work/run" timeout 120 "$@" "$work/prog/$which" \
     > "$work/out" 2> "$work/err")
  status=$?
  elapsed=$((SECONDS - start))
}
# check STATUS LAST-TEXT: the status, the last text, no stray file, the
# tree untouched.
check() {
  [ "$status" = "$1" ] || fail "status $status, not $1: $(head -c 600 "$work/err")"
  [ "$(tail -n 1 "$work/out")" = "$2" ] ||
    fail "last text '$(tail -n 1 "$work/out")', not '$2'"
  local stray
  stray=$(ls -A "$work/prog" | grep -vxE 'dezivoz|dezivoz-plain|mylinks\.html')
  [ -z "$stray" ] || fail "stray files: $stray"
  [ "$(snapshot "$fav")" = "$before" ] || fail "the Favorites tree changed"
}
created="FILE CREATED AT: $page"

# The page of an undisturbed run, to hold every other run to.
run dezivoz
check 0 "$created"
cp "$page" "$work/good-page"
[ "$(grep -o '<li type=1>' "$page" | wc -l)" = $((fixture_links + 40)) ] ||
  fail "the undisturbed page lacks links"

concern_refusals() {
  # --- io_uring refused by the kernel: the same page, nothing closed twice -----
  case=seccomp
  if "$seccomp" io_uring_setup=EPERM -- /bin/true 2>/dev/null; then
    traced=0
    strace -o /dev/null true 2>/dev/null && traced=1
    for rule in io_uring_setup=EPERM io_uring_setup=ENOSYS \
                io_uring_register=EPERM io_uring_enter=EAGAIN \
                io_uring_enter=ENOMEM io_uring_enter=EINTR; do
      case="seccomp $rule"
      rm -f "$page"
      if [ "$traced" = 1 ]; then
        # (A leak checker cannot work under a tracer.)
        run dezivoz env ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
          strace -f -qq -o "$work/trace" -e trace=close,io_uring_setup \
          "$seccomp" "$rule" --
        # The program closes only what it opened: never standard input,
        # output or error.
        grep -E '^[0-9]+ +close\([012]\)' "$work/trace" &&
          fail "closed a descriptor it did not open"
      else
        run dezivoz "$seccomp" "$rule" --
      fi
      check 0 "$created"
      cmp -s "$page" "$work/good-page" || fail "the page differs"
      # A refused request is no answer to wait for: no reader stalls.
      [ "$elapsed" -le 5 ] || fail "the run took ${elapsed} s"
    done
  else
    echo "e2e-failures: no seccomp filter can be set here; its cases are skipped"
  fi

  # --- The plain calls' failures (the shim) -----------------------------------
  # A row's texts name the page, its place and the tree as $created, $page
  # and $fav: put in as they are, never run.
  expand() {
    local s=$1
    s=${s//\$created/$created}
    s=${s//\$page/$page}
    s=${s//\$fav/$fav}
    printf '%s' "$s"
  }
  # rules | status | last text | a line standard error must hold
  while IFS='|' read -r rules want_status want_last want_err; do
    case="shim $rules"
    rm -f "$page"
    cp "$work/good-page" "$work/old-page"
    [ "$want_status" = 1 ] && cp "$work/good-page" "$page"
    run dezivoz-plain env DEZIVOZ_FAULTS="$rules" LD_PRELOAD="$shim"
    check "$want_status" "$(expand "$want_last")"
    if [ -n "$want_err" ]; then
      grep -qF -- "$(expand "$want_err")" "$work/err" ||
        fail "standard error lacks '$want_err': $(cat "$work/err")"
    else
      [ ! -s "$work/err" ] || fail "standard error: $(cat "$work/err")"
    fi
    # Whole, or the old page untouched.
    cmp -s "$page" "$work/good-page" ||
      [ "$want_status" = 3 ] || fail "the page differs"
  done <<'EOF_CASES'
read:short=7|0|$created|
read:EINTR@3*5|0|$created|
open:EINTR@4*3|0|$created|
open:EMFILE@6*3|0|$created|
open:ENFILE@2*5|0|$created|
open:EMFILE/Links@1*3|0|$created|
open:EMFILE/sub@1*4|0|$created|
open:EMFILE/sub|3|1 FOLDER NOT READ !!! $created|dezivoz: cannot read '$fav/sub': Too many open files; nothing below it was read
open:EMFILE/big.url@2*3|0|$created|
readdir:EIO/Links|3|1 FOLDER NOT READ !!! $created|dezivoz: cannot read '$fav/Links': Input/output error; nothing below it was read
read:EIO/m12.url|3|1 FILE NOT READ !!! $created|dezivoz: cannot read '$fav/sub/m12.url': Input/output error
write:ENOSPC@1|1|ERROR - FILE NOT CREATED !!!|cannot write '$page': No space left on device
linkat:EEXIST@1*2|0|$created|
linkat:EIO@1|1|ERROR - FILE NOT CREATED !!!|cannot write '$page': Input/output error
EOF_CASES
  cp "$work/good-page" "$page"

  # A device put in a shortcut's place after the folder was listed (the
  # shim opens /dev/zero for it): never read, named as changed; the page
  # holds every other link.
  case="shim open:DEVICE"
  run dezivoz-plain env DEZIVOZ_FAULTS="open:DEVICE/m12.url" LD_PRELOAD="$shim"
  check 3 "1 FILE NOT READ !!! $created"
  [ "$(cat "$work/err")" = "dezivoz: cannot read '$fav/sub/m12.url': changed while it was read, not read" ] ||
    fail "standard error: $(cat "$work/err")"
  grep -q 'm12\.url' "$page" && fail "a device read as m12.url"
  [ "$(grep -o '<li type=1>' "$page" | wc -l)" = $((fixture_links + 39)) ] ||
    fail "not every other link: $(grep -o '<li type=1>' "$page" | wc -l)"
  cp "$work/good-page" "$page"

  # --- A low descriptor limit ---------------------------------------------------
  # (AddressSanitizer's own thread start cannot stand such a limit: a thread
  # it reports as not made runs all the same. Its build skips these cases.)
  limited=(dezivoz dezivoz-plain)
  if ldd "$program" 2>/dev/null | grep -q libasan; then
    echo "e2e-failures: an AddressSanitizer build; the descriptor limit is not tried"
    limited=()
  fi
  for which in "${limited[@]}"; do
    case="ulimit -n 10, $which"
    rm -f "$page"
    run "$which" prlimit --nofile=10 --
    check 0 "$created"
    cmp -s "$page" "$work/good-page" || fail "the page differs"
  done

}

concern_unreadable() {
  # --- What an unprivileged user cannot read is said, the rest written -------
  case=unreadable
  user=65534
  if setpriv --reuid=$user --regid=$user --clear-groups true 2>/dev/null; then
    cp -a "$fav" "$work/home/Shut"
    mkdir -p "$work/home/Shut/locked"
    crlf x http://locked/ > "$work/home/Shut/locked/in.url"
    crlf x http://private/ > "$work/home/Shut/private.url"
    chmod 000 "$work/home/Shut/locked"
    chmod 000 "$work/home/Shut/private.url"
    chown -R $user "$work/prog" "$work/run"
    rm -f "$page"
    (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
       setpriv --reuid=$user --regid=$user --clear-groups \
       timeout 60 "$work/prog/dezivoz" "$work/home/Shut" \
       > "$work/out" 2> "$work/err")
    status=$?
    [ "$status" = 3 ] || fail "status $status: $(cat "$work/err")"
    [ "$(tail -n 1 "$work/out")" = "1 FILE, 1 FOLDER NOT READ !!! $created" ] ||
      fail "last text: $(tail -n 1 "$work/out")"
    [ "$(cat "$work/err")" = "dezivoz: cannot read '$work/home/Shut/locked': Permission denied; nothing below it was read
dezivoz: cannot read '$work/home/Shut/private.url': Permission denied" ] ||
      fail "standard error: $(cat "$work/err")"
    cmp -s "$page" "$work/good-page" || fail "the readable links are not all there"
    chmod 755 "$work/home/Shut/locked"
    chown -R 0 "$work/prog" "$work/run"
    rm -rf "$work/home/Shut"
  else
    echo "e2e-failures: no other user to run as; the unreadable case is skipped"
  fi

}

concern_trees() {
  # --- Trees of their own -------------------------------------------------------
  # tree NAME: a fresh tree in $t, read with "dezivoz --no-window $t".
  tree() { case=$1; t=$work/trees/$1; rm -rf "$t"; mkdir -p "$t"; }
  run_tree() {
    (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
       timeout 120 "$work/prog/dezivoz" --no-window "$@" \
       > "$work/out" 2> "$work/err")
    status=$?
  }

  # A name that is not UTF-8: the page stays valid UTF-8 and says so.
  tree not-utf8
  crlf x http://latin1/ > "$t/caf"$'\xe9'".url"
  crlf x http://utf8/ > "$t/caf"$'\xc3\xa9'".url"
  run_tree "$t"
  [ "$status" = 0 ] || fail "status $status"
  iconv -f UTF-8 -t UTF-8 "$page" > /dev/null 2>&1 || fail "the page is not UTF-8"
  grep -q '<head><meta charset="utf-8">' "$page" || fail "no charset declared"
  grep -q 'caf'$'\xef\xbf\xbd''.url</A>' "$page" || fail "no U+FFFD for the bad byte"
  grep -q 'café.url</A>' "$page" || fail "the UTF-8 name changed"

  # A registry hive that fails as it is read: said with the system's reason,
  # and the bookmark file written by name.
  tree hive-eio
  mkdir -p "$t/Favorites"
  crlf x http://a/ > "$t/Favorites/a.url"
  python3 "$(dirname "$0")/make-hive.py" "$t/NTUSER.DAT" \
    'Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Favorites' \
    Order order 'a.url' || fail "no hive made"
  (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
     DEZIVOZ_FAULTS="read:EIO/NTUSER.DAT" LD_PRELOAD="$shim" \
     timeout 120 "$work/prog/dezivoz" --no-window --format=netscape -o "$page" "$t/Favorites" \
     > "$work/out" 2> "$work/err")
  status=$?
  [ "$status" = 0 ] || fail "status $status: $(cat "$work/err")"
  grep -qxF "dezivoz: cannot read the registry hive '$t/NTUSER.DAT': Input/output error; the bookmark file is sorted by name" "$work/err" ||
    fail "standard error: $(cat "$work/err")"
  grep -q 'HREF="http://a/"' "$page" || fail "no bookmark file"

  # Nothing in the tree: no success.
  tree empty
  run_tree "$t"
  [ "$status" = 1 ] || fail "status $status"
  [ "$(tail -n 1 "$work/out")" = 'NO LINKS FOUND - FILE NOT CREATED !!!' ] ||
    fail "last text: $(tail -n 1 "$work/out")"
  grep -q "no links found below '$t'" "$work/err" || fail "standard error"

  # A 1 GiB shortcut whose second line never ends: a bounded page, the cut
  # said. (Time and memory are the benchmark's to measure.)
  tree huge
  crlf x > "$t/huge.url"
  printf 'URL=http://huge.example/' >> "$t/huge.url"
  truncate -s 1G "$t/huge.url"
  run_tree "$t"
  [ "$status" = 3 ] || fail "status $status: $(cat "$work/err")"
  # 2 MiB of the address kept (its NUL bytes written as %00).
  size=$(stat -c %s "$page")
  [ "$size" -lt 2200000 ] || fail "a page of $size bytes"
  grep -q "huge.url': its address is longer than 2097152 bytes: cut there" \
    "$work/err" || fail "the cut is not said: $(cat "$work/err")"

  # Into standard output, a pipe, a private page.
  tree outputs
  crlf x http://out/ > "$t/o.url"
  run_tree -o - "$t"
  [ "$status" = 0 ] || fail "-o -: status $status"
  grep -q 'HREF="http://out/">o.url' "$work/out" || fail "-o -: no page on standard output"
  grep -q 'FILE CREATED AT: (standard output)' "$work/err" ||
    fail "-o -: the texts are not on standard error"
  mkfifo "$work/fifo"
  cat "$work/fifo" > "$work/from-fifo" &
  reader=$!
  track "$reader"  # ended at the script's end, whatever happens before
  run_tree -o "$work/fifo" "$t"
  wait_end "$reader" 10 || fail "the pipe's reader got no end"
  [ -p "$work/fifo" ] || fail "the pipe was replaced"
  grep -q 'HREF="http://out/">o.url' "$work/from-fifo" || fail "nothing came through the pipe"
  echo old > "$work/private.html"
  chmod 600 "$work/private.html"
  run_tree -o "$work/private.html" "$t"
  [ "$(stat -c %a "$work/private.html")" = 600 ] || fail "the private page's mode changed"
  grep -q 'http://out/' "$work/private.html" || fail "the private page was not written"
  rm -f "$work/fifo" "$work/from-fifo" "$work/private.html"

}

concern_places() {
  # --- An installed copy run by root writes into the home folder ---------------
  case=installed
  if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    rm -f "$work/home/mylinks.html"
    (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
       unshare -m sh -c 'mount -t tmpfs none /opt && cp "$1" /opt/dezivoz &&
         timeout 60 /opt/dezivoz --no-window; s=$?; ls -A /opt > "$2"; exit $s' \
         sh "$program" "$work/opt-left" > "$work/out" 2> "$work/err")
    status=$?
    [ "$status" = 0 ] || fail "status $status: $(cat "$work/err")"
    [ "$(tail -n 1 "$work/out")" = "FILE CREATED AT: $work/home/mylinks.html" ] ||
      fail "last text: $(tail -n 1 "$work/out")"
    [ "$(cat "$work/opt-left")" = dezivoz ] || fail "wrote into /opt: $(cat "$work/opt-left")"
    rm -f "$work/home/mylinks.html" "$work/opt-left"
  else
    echo "e2e-failures: not root, or no mount namespace; the installed case is skipped"
  fi

  # --- Another user's object at the lock's place ---------------------------------
  # A runtime folder others may write into is not trusted: the lock goes to
  # the user's own cache folder, where nobody else can plant anything.
  case=planted-lock
  mkdir -p "$work/shared"
  chmod 1777 "$work/shared"
  echo planted > "$work/shared/dezivoz.lock"
  chown 65534 "$work/shared/dezivoz.lock" 2>/dev/null
  exec 8< "$work/shared/dezivoz.lock"
  flock -n 8 || true
  runs() {
    (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/shared" \
       timeout 60 "$work/prog/dezivoz" --no-window > "$work/out" 2> "$work/err")
    status=$?
  }
  runs
  [ "$status" = 0 ] || fail "kept out by a planted lock: $status $(cat "$work/err")"
  [ -f "$work/home/.cache/dezivoz.lock" ] || fail "no lock in the cache folder"
  exec 9> "$work/home/.cache/dezivoz.lock"
  flock -n 9 || fail "could not take the lock"
  runs
  [ "$status" = 4 ] || fail "single instance switched off: status $status"
  exec 9>&- 8<&-
  rm -rf "$work/shared"

}

"concern_$concern"
finish "e2e-failures $concern"
