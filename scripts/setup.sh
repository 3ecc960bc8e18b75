#!/usr/bin/env bash
# Installs the Debian packages the cash desk needs to build, run and test.
# Idempotent and non-interactive; run as root (or with sudo available).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  qtbase5-dev qtbase5-dev-tools qtscript5-dev libqt5serialport5-dev
  qttools5-dev qttools5-dev-tools
  gsoap libgsoap-dev libntlm0-dev
  libmongoc-dev libbson-dev
  zlib1g-dev libssl-dev libhidapi-dev libqrcodegencpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  socat xvfb xauth xdotool fonts-dejavu-core imagemagick
  python3 python3-mockupdb python3-pymongo openssl
  locales
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

# gSOAP's runtime is built from Debian's own source of the installed
# libgsoap-dev: the packaged library lacks NTLM. The source entries are made
# from this machine's apt entries (same archives and keys), so apt checks the
# files against the signed indexes; nothing is trusted without a signature.
GSOAP_DIR="$(cd "$(dirname "$0")/.." && pwd)/third_party/gsoap"
GSOAP_FILES=(stdsoap2.cpp stdsoap2.h dom.cpp)

gsoap_present() {
  local f
  for f in "${GSOAP_FILES[@]}"; do [ -f "$GSOAP_DIR/$f" ] || return 1; done
  [ -f "$GSOAP_DIR/VERSION" ] && [ "$(cat "$GSOAP_DIR/VERSION")" = "$1" ]
}

# One-line entries: "deb [options] uri suite components" -> "deb-src ...",
# without any trusted= option.
gsoap_oneline_sources() {
  local file="$1"
  sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$file" |
    sed -E 's/trusted=[^] ]*//g; s/\[[[:space:]]*\]//'
}

# deb822 stanzas: the same stanza with Types "deb-src"; Enabled: no and
# Trusted are left out.
gsoap_deb822_sources() {
  awk '
    function flush() {
      if (n && isdeb && !disabled) {
        print "Types: deb-src"
        for (i = 1; i <= n; i++) print lines[i]
        print ""
      }
      n = 0; isdeb = 0; disabled = 0
    }
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    {
      key = tolower($1)
      if (key == "types:") { for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1; next }
      if (key == "enabled:" && tolower($2) == "no") disabled = 1
      if (key == "trusted:" || key == "enabled:") next
      lines[++n] = $0
    }
    END { flush() }
  ' "$1"
}

fetch_gsoap_source() {
  local version
  version="$(dpkg-query -W -f='${source:Version}' libgsoap-dev)"
  if gsoap_present "$version"; then
    echo "setup: gSOAP $version source present"
    return 0
  fi
  echo "setup: fetching the gSOAP $version source from Debian's archive"
  local work="$GSOAP_DIR/apt"
  rm -rf "$work"
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
  : >"$work/sources.list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && gsoap_oneline_sources "$f" >>"$work/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && gsoap_deb822_sources "$f" >"$work/sources.list.d/$(basename "$f")"
  done
  local opts=(
    -o "Dir::Etc::SourceList=$work/sources.list"
    -o "Dir::Etc::SourceParts=$work/sources.list.d"
    -o "Dir::State::Lists=$work/lists"
    -o "Dir::Cache=$work/cache"
    -o "APT::Sandbox::User=root"
  )
  # A source entry that an archive does not offer fails the update of that
  # archive only; whether the source came is checked next.
  apt-get "${opts[@]}" update -q || true
  if ! (cd "$work/download" && apt-get "${opts[@]}" source --download-only -q "gsoap=$version"); then
    echo "setup: the source of gsoap $version could not be fetched from the apt archives" >&2
    exit 1
  fi
  rm -rf "$work/tree"
  dpkg-source -x "$work/download"/gsoap_*.dsc "$work/tree" >/dev/null
  for f in "${GSOAP_FILES[@]}"; do
    cp "$work/tree/gsoap/$f" "$GSOAP_DIR/$f"
  done
  rm -rf "$work/tree" "$work/lists" "$work/cache"
  rm -f "$work"/gsoap_*
  echo "$version" >"$GSOAP_DIR/VERSION"
  echo "setup: gSOAP $version source in $GSOAP_DIR"
}

fetch_gsoap_source
