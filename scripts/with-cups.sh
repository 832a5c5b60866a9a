#!/usr/bin/env bash
# Runs a command beside a private CUPS server, so the printing tests go
# through a real queue without touching the machine's own printing:
#   scripts/with-cups.sh ctest --test-dir build
# The server runs as the invoking user (no root needed) with its own
# configuration, spool and socket under a temporary folder of this run. It has
# one queue, "VantrelPDF": its driver passes each job through CUPS' PDF filter
# onto A4 sheets, and its backend (a small script written here) puts each job
# as a file of its own into the run's folder. The command gets
#   CUPS_SERVER            the server's socket
#   VANTREL_PRINT_QUEUE    the queue's name
#   VANTREL_PRINT_OUTPUT   the folder the queue's jobs go into (job-<id>.pdf)
# The server and everything it started are stopped when the command ends, fails
# or is interrupted, and the folder goes. When the server cannot be set up, the
# command still runs, without the queue and without reaching the machine's own
# printers (the test that prints on the queue fails).
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 command [arguments...]" >&2
  exit 2
fi
PATH="$PATH:/usr/sbin"
QUEUE=VantrelPDF
SERVER_BIN=/usr/lib/cups

DIR="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-cups.XXXXXX")"
PID=""
stop_server() {
  if [ -n "$PID" ]; then
    # cupsd ends its jobs' filters and backend when it stops.
    kill -TERM "$PID" 2>/dev/null || true
    for _ in $(seq 100); do
      kill -0 "$PID" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
    PID=""
  fi
}
stop() {
  stop_server
  rm -rf "$DIR"
}
trap stop EXIT
# Interrupted: stop the server, then end as the signal would have ended us,
# so the caller sees the interruption.
for sig in INT TERM HUP; do
  trap "stop; trap - $sig EXIT; kill -$sig \$\$" "$sig"
done

# The server: the configuration and state in the run's folder, listening only
# on a socket there.
start_server() {
  for tool in cupsd lpadmin lpstat; do
    if ! command -v "$tool" >/dev/null; then
      echo "with-cups.sh: $tool not found (scripts/install-deps.sh installs cups)" >&2
      return 1
    fi
  done
  if [ ! -x "$SERVER_BIN/filter/pdftopdf" ] || [ ! -x "$SERVER_BIN/daemon/cups-exec" ]; then
    echo "with-cups.sh: no CUPS filters in $SERVER_BIN (scripts/install-deps.sh installs cups-filters)" >&2
    return 1
  fi
  SOCKET="$DIR/cups.sock"
  OUT="$DIR/out"
  # Run as root (CI), cupsd runs the filters as the user lp: the folder must
  # be reachable by others; cupsd sets the modes of its own subfolders.
  chmod 755 "$DIR"
  mkdir -p "$DIR/etc/ppd" "$DIR/spool/tmp" "$DIR/cache" "$DIR/state" "$DIR/log" "$DIR/bin/backend" "$OUT"

  # The programs cupsd runs: the system's filters and helpers, and our backend.
  for sub in filter daemon monitor notifier cgi-bin driver; do
    if [ -e "$SERVER_BIN/$sub" ]; then ln -s "$SERVER_BIN/$sub" "$DIR/bin/$sub"; fi
  done
  # The backend writes each job into the folder its device URI names
  # (vantrel:<folder>): first under a temporary name, then renamed, so a reader
  # sees whole files only. Without arguments it lists no device.
  cat >"$DIR/bin/backend/vantrel" <<'EOF'
#!/bin/sh
[ "$#" -eq 0 ] && exit 0
if [ "$#" -lt 5 ] || [ "$#" -gt 6 ]; then
  echo "ERROR: usage: vantrel job-id user title copies options [file]" >&2
  exit 1
fi
dir="${DEVICE_URI#vantrel:}"
part="$dir/.job-$1.part"
if [ "$#" -eq 6 ]; then cat -- "$6" >"$part"; else cat >"$part"; fi || { rm -f "$part"; exit 1; }
mv -f "$part" "$dir/job-$1.pdf"
EOF
  # Only its owner may run it: as root, cupsd then runs it as root, so it may
  # write into the folder; as another user, as that user.
  chmod 700 "$DIR/bin/backend/vantrel"

  # The driver: PDF in, PDF on A4 sheets out (CUPS' pdftopdf), straight to
  # the backend.
  cat >"$DIR/vantrel.ppd" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VANTREL.PPD"
*Manufacturer: "Vantrel"
*Product: "(Vantrel test queue)"
*ModelName: "Vantrel test queue"
*ShortNickName: "Vantrel test queue"
*NickName: "Vantrel test queue, PDF on A4"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
EOF

  cat >"$DIR/etc/cupsd.conf" <<EOF
Listen $SOCKET
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 100
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  {
    echo "ServerRoot $DIR/etc"
    echo "ServerBin $DIR/bin"
    echo "RequestRoot $DIR/spool"
    echo "TempDir $DIR/spool/tmp"
    echo "CacheDir $DIR/cache"
    echo "StateDir $DIR/state"
    echo "ErrorLog $DIR/log/error_log"
    echo "AccessLog $DIR/log/access_log"
    echo "PageLog $DIR/log/page_log"
    echo "FileDevice No"
    if [ "$(id -u)" -eq 0 ]; then
      echo "User lp"
      echo "Group lp"
      echo "SystemGroup root"
    fi
  } >"$DIR/etc/cups-files.conf"

  cupsd -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" </dev/null &
  PID=$!
  # Until it answers, however long a loaded machine takes; 300 s: it hung.
  local tries=0
  until [ -S "$SOCKET" ] && CUPS_SERVER="$SOCKET" lpstat -r >/dev/null 2>&1; do
    if ! kill -0 "$PID" 2>/dev/null; then
      echo "with-cups.sh: cupsd did not start:" >&2
      cat "$DIR/log/error_log" >&2 2>/dev/null || true
      return 1
    fi
    if [ $((tries += 1)) -gt 3000 ]; then
      echo "with-cups.sh: cupsd hung: it did not answer after 300 s" >&2
      return 1
    fi
    sleep 0.1
  done
  # (lpadmin warns that printer drivers are deprecated; the queue works.)
  if ! CUPS_SERVER="$SOCKET" lpadmin -p "$QUEUE" -E -v "vantrel:$OUT" -P "$DIR/vantrel.ppd" 2>"$DIR/log/lpadmin" ||
     ! CUPS_SERVER="$SOCKET" lpadmin -d "$QUEUE" 2>>"$DIR/log/lpadmin"; then
    echo "with-cups.sh: the queue could not be set up:" >&2
    cat "$DIR/log/lpadmin" "$DIR/log/error_log" >&2 2>/dev/null || true
    return 1
  fi
  export CUPS_SERVER="$SOCKET" VANTREL_PRINT_QUEUE="$QUEUE" VANTREL_PRINT_OUTPUT="$OUT"
}

if ! start_server; then
  echo "with-cups.sh: running without the private print queue" >&2
  stop_server
  # Still no print of this run reaches a queue of the machine's own.
  export CUPS_SERVER="$DIR/cups.sock"
  unset VANTREL_PRINT_QUEUE VANTREL_PRINT_OUTPUT
fi

set +e
"$@"
rc=$?
set -e
if [ "$rc" -ne 0 ] && [ -s "$DIR/log/error_log" ]; then
  echo "--- private cupsd error log ---" >&2
  tail -40 "$DIR/log/error_log" >&2
fi
exit "$rc"
