#!/usr/bin/env bash
# Runs a command beside a private CUPS server that has one queue, "VantrelPDF",
# a virtual PDF printer (cups-pdf), so the printing tests go through a real
# queue. The server has its own configuration and spool under a temporary
# folder and listens only on a socket there ($CUPS_SERVER for the command);
# a CUPS server of the system is left alone. It is stopped afterwards.
#   scripts/with-cups.sh ctest --test-dir build
# cups-pdf runs as root only, so the server is started as root (with sudo
# when not root). It writes each job into ~/PDF of the user who printed.
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 command [arguments...]" >&2
  exit 2
fi
for tool in cupsd lpadmin lpstat; do
  if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
    echo "with-cups.sh: $tool not found (scripts/install-deps.sh installs cups)" >&2
    exit 1
  fi
done
if [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
  echo "with-cups.sh: no cups-pdf backend (scripts/install-deps.sh installs printer-driver-cups-pdf)" >&2
  exit 1
fi
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
PATH="$PATH:/usr/sbin"

# The filters run as the unprivileged user lp, so the folder must be
# reachable by others; cupsd sets the modes of its own subfolders.
DIR="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-cups.XXXXXX")"
chmod 755 "$DIR"
mkdir -p "$DIR/etc/ppd" "$DIR/spool/tmp" "$DIR/cache" "$DIR/state" "$DIR/log"
SOCKET="$DIR/cups.sock"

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
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$DIR/etc/cups-files.conf" <<EOF
ServerRoot $DIR/etc
RequestRoot $DIR/spool
TempDir $DIR/spool/tmp
CacheDir $DIR/cache
StateDir $DIR/state
ErrorLog $DIR/log/error_log
AccessLog $DIR/log/access_log
PageLog $DIR/log/page_log
User lp
Group lp
SystemGroup root
FileDevice No
EOF

PID=""
stop() {
  if [ -n "$PID" ]; then
    $SUDO kill "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
  fi
  $SUDO rm -rf "$DIR"
}
trap stop EXIT
trap 'exit 130' INT TERM

$SUDO cupsd -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" &
PID=$!
export CUPS_SERVER="$SOCKET"
for _ in $(seq 100); do
  if [ -S "$SOCKET" ] && lpstat -r >/dev/null 2>&1; then
    break
  fi
  if ! kill -0 "$PID" 2>/dev/null; then
    echo "with-cups.sh: cupsd did not start:" >&2
    cat "$DIR/log/error_log" >&2 2>/dev/null || true
    exit 1
  fi
  sleep 0.1
done
# (lpadmin warns that printer drivers are deprecated; the queue works.)
if ! $SUDO env CUPS_SERVER="$SOCKET" lpadmin -p VantrelPDF -E -v cups-pdf:/ -P "$PPD" 2>"$DIR/log/lpadmin" ||
   ! $SUDO env CUPS_SERVER="$SOCKET" lpadmin -d VantrelPDF 2>>"$DIR/log/lpadmin"; then
  echo "with-cups.sh: the queue could not be set up:" >&2
  cat "$DIR/log/lpadmin" "$DIR/log/error_log" >&2 2>/dev/null || true
  exit 1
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
