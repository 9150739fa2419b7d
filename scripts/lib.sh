# Shared steps of scripts/run and scripts/test. Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${VESKO_BUILD_DIR:-$ROOT/build}"

# gnumeric: its converter (ssconvert) reads back, as the spreadsheet does,
# the workbooks the program hands it in place of the "|" exports.
# libgtk-3-dev: GTK's own print dialog, which chooses the queue or the file
# of a raw receipt.
# python3-hypothesis, python3-psycopg2: the seeded search (scripts/simula)
# on Hypothesis's rule-based state machines, which generate and shrink the
# sequences of calls (run by Debian's /usr/bin/python3, which sees them).
PACKAGES=(g++ python3 python3-hypothesis python3-psycopg2 cmake ninja-build pkg-config ccache libwxgtk3.2-dev libglib2.0-dev libgtk-3-dev libpq-dev
          postgresql libhpdf-dev libcups2-dev libgtest-dev libbenchmark-dev xvfb xauth poppler-utils
          pdftk-java imagemagick zip locales libxml2-utils wx3.2-i18n cups gnumeric)
# The program speaks Spanish (Mexico); the tests also use a locale whose
# decimal point is a comma (es_ES) to show that amounts do not depend on it.
LOCALES=(es_MX.UTF-8 es_ES.UTF-8)

log() { echo "[vesko] $*" >&2; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    log "hace falta ser root para instalar paquetes: $*"; return 1; fi
}

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "instalando: ${missing[*]}"
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Generates the locales that the machine lacks (once, before anything runs).
ensure_locales() {
  local missing=() l
  for l in "${LOCALES[@]}"; do
    locale -a 2>/dev/null | grep -qix "${l%%.*}.utf-\?8" || missing+=("$l")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "generando locales: ${missing[*]}"
  for l in "${missing[@]}"; do
    as_root sed -i "s/^# *\($l UTF-8\)\$/\1/" /etc/locale.gen
    grep -qx "$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen --keep-existing >/dev/null
}

# The program opens its reports with the program that GIO gives the file's
# type (platform/shell_open.cpp). When GIO knows none for a type, a program
# from the distribution's packages is installed and made the choice of the
# user who runs the program, in that user's ~/.config/mimeapps.list: a PDF
# viewer (xpdf: it uses the poppler that poppler-utils brings) for the
# reports, a spreadsheet (gnumeric) for the "|" exports (.csv) and the
# statements saved as spreadsheets (.xls): the program hands it the
# workbook it writes for each of them (platform/spreadsheet_view.h), an
# .xls too. A program already chosen is kept.
# Only scripts/run asks for them; the program still runs without one (and
# says so when a file cannot be opened).
# ensure_opener PACKAGE DESKTOP-FILE NAME MIME...
ensure_opener() {
  local paquete="$1" escritorio="$2" nombre="$3" mime actual faltan=()
  shift 3
  for mime in "$@"; do
    actual="$(LC_ALL=C gio mime "$mime" 2>/dev/null || true)"
    case "$actual" in "Default application"*) ;; *) faltan+=("$mime") ;; esac
  done
  [ ${#faltan[@]} -eq 0 ] && return 0
  if ! dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q "install ok installed"; then
    log "no hay un programa para abrir $nombre: instalando $paquete"
    if ! { as_root apt-get update -qq \
           && DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends \
                "$paquete" >/dev/null; }; then
      log "no se pudo instalar $paquete: $nombre no se abrirán hasta que haya un programa para ellos"
      return 0
    fi
  fi
  for mime in "${faltan[@]}"; do
    gio mime "$mime" "$escritorio" >/dev/null 2>&1 || { log "no se pudo elegir $paquete para $mime"; return 0; }
  done
  log "$nombre se abren con $paquete"
}
ensure_pdf_viewer() { ensure_opener xpdf xpdf.desktop "los PDF" application/pdf; }
ensure_spreadsheet() {
  ensure_opener gnumeric gnumeric.desktop "las exportaciones (CSV y XLS)" text/csv application/vnd.ms-excel
}

# build [TARGET...]: the named targets, or everything when none is named.
build() {
  local jobs
  jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j "$jobs" ${1:+--target "$@"}
}

# prepara_trabajo DIR: the client's working folder: its pictures, the help
# book and our form templates (build/formas: every document the demo puts on
# the fill route prints on one of them). A template an installation put in
# the folder is kept: a file is written only when it is missing or is still
# the one we copied last time (its checksum is in .plantillas).
prepara_trabajo() {
  local trabajo="$1" lista f n
  mkdir -p "$trabajo"
  for f in fondo.png splash.png vesko.png; do cp -u "$ROOT/assets/$f" "$trabajo/"; done
  cp -u "$BUILD_DIR/ayuda.zip" "$trabajo/"
  lista="$trabajo/.plantillas"
  touch "$lista"
  for f in "$BUILD_DIR"/formas/*.pdf; do
    [ -e "$f" ] || continue
    n="${f##*/}"
    if [ -e "$trabajo/$n" ] && ! grep -qxF "$(sha256sum <"$trabajo/$n" | cut -d' ' -f1) $n" "$lista"; then
      continue
    fi
    cp "$f" "$trabajo/$n.tmp" && mv "$trabajo/$n.tmp" "$trabajo/$n"
    { awk -v n="$n" '$2 != n' "$lista"; echo "$(sha256sum <"$f" | cut -d' ' -f1) $n"; } >"$lista.tmp"
    mv "$lista.tmp" "$lista"
  done
}

pg_bindir() { ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1; }

# The PostgreSQL server never runs as root: under root it runs as the
# 'postgres' system user, which the postgresql package creates.
pg_run() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$(( 20000 + RANDOM % 20000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

# pg_start DIR: a cluster in DIR/data (created when missing), its socket in
# DIR, listening also on 127.0.0.1 at a free port (VESKO_PG_PORT when it is
# set and free). Exports the libpq variables for the superuser 'postgres'
# and VESKO_PG_LOG, the server's log. auth_delay makes every refused login
# wait, so that guessing passwords over the network is slow.
# VESKO_PG_OPCIONES adds server settings ("-c name=value ...").
pg_start() {
  local dir="$1" bin port
  bin="$(pg_bindir)"
  mkdir -p "$dir"
  if [ "$(id -u)" = 0 ]; then chown postgres "$dir"; chmod 700 "$dir"; fi
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    pg_run "$bin/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
      --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; return 1; }
  fi
  port="${VESKO_PG_PORT:-}"
  if [ -z "$port" ] || (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then port="$(free_port)"; fi
  # The server's messages in Spanish when the machine has the locale; its
  # own texts in UTF-8 (those sent before a database is chosen, such as a
  # refused password, are not converted to the client's encoding).
  local mensajes=""
  locale -a 2>/dev/null | grep -qix 'es_MX.utf-\?8' && mensajes="-c lc_messages=es_MX.UTF-8"
  pg_run env -u LANGUAGE LC_ALL=C.UTF-8 "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -p $port -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200 $mensajes \
        -c shared_preload_libraries=auth_delay -c auth_delay.milliseconds=500 ${VESKO_PG_OPCIONES:-}" \
    start >/dev/null || { cat "$dir/server.log" >&2; return 1; }
  export PGHOST="$dir" PGPORT="$port" PGUSER=postgres
  export VESKO_TCP_HOST=127.0.0.1 VESKO_PG_LOG="$dir/server.log"
  log "PostgreSQL en 127.0.0.1:$port (socket en $dir)"
}

pg_stop() {
  local dir="$1"
  [ -f "$dir/data/postmaster.pid" ] || return 0
  pg_run "$(pg_bindir)/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}
