#!/usr/bin/env bash
# Regenerates the shipped ad configuration from its readable sources in src/content/ads/:
#   assets/StreamingAssets/<package_id>.xml   the local file, enciphered with ads.cipher_pass_phrase, its
#                                              @REMOTE_CONFIG_URL@ replaced by ads.remote_config_url
#   assets/Resources/<package_id>.xml          the document inside the app, copied as it is
# Settings come from assets/settings.ini. The pass phrase goes to steelshift-config through a private
# temporary file; it is never printed or put on a command line.
#
#   tools/content/make_ad_config.sh [--tool PATH/TO/steelshift-config]
#   tools/content/make_ad_config.sh scramble ID      prints ID scrambled (or descrambled) as decryptID does
set -euo pipefail
shopt -u patsub_replacement 2>/dev/null || true  # "&" in a replacement stays "&"

root="$(cd "$(dirname "$0")/../.." && pwd)"

scramble() {
    local id="$1" n=${#1} end i out
    if [ "$n" -le 4 ]; then
        echo "make_ad_config: ids of 4 characters or fewer do not descramble (the game reads them as empty)" >&2
        return 1
    fi
    end=$(( n % 2 == 0 ? n - 1 : n ))
    out="${id:0:1}"
    for (( i = 1; i + 1 < end; i += 2 )); do out+="${id:i+1:1}${id:i:1}"; done
    out+="${id:end}"
    printf '%s\n' "$out"
}

# setting SECTION KEY: the value of KEY in [SECTION] of assets/settings.ini (quotes removed), or "".
setting() {
    awk -v want_section="$1" -v want_key="$2" '
        /^[[:space:]]*[#;]/ { next }
        /^[[:space:]]*\[/ { s = $0; gsub(/^[[:space:]]*\[|\][[:space:]]*$/, "", s); section = s; next }
        section == want_section && index($0, "=") > 0 {
            k = substr($0, 1, index($0, "=") - 1); v = substr($0, index($0, "=") + 1)
            gsub(/^[[:space:]]+|[[:space:]]+$/, "", k); gsub(/^[[:space:]]+|[[:space:]]+$/, "", v)
            if (k == want_key) { if (v ~ /^".*"$/) v = substr(v, 2, length(v) - 2); value = v }
        }
        END { printf "%s", value }' "$root/assets/settings.ini"
}

if [ "${1:-}" = "scramble" ]; then
    [ $# -eq 2 ] || { echo "usage: $0 scramble ID" >&2; exit 2; }
    scramble "$2"
    exit
fi

tool=""
while [ $# -gt 0 ]; do
    case "$1" in
        --tool) tool="${2:?--tool needs the path of steelshift-config}"; shift 2 ;;
        *) echo "usage: $0 [--tool PATH/TO/steelshift-config] | scramble ID" >&2; exit 2 ;;
    esac
done
if [ -z "$tool" ]; then
    source "$root/tools/content/find_tool.sh"
    find_tool steelshift-config make_ad_config
fi

package="$(setting game package_id)"
address="$(setting ads remote_config_url)"
phrase="$(setting ads cipher_pass_phrase)"
[[ "$package" =~ ^[A-Za-z0-9_.]+$ && "$package" != *..* ]] ||
    { echo "make_ad_config: game.package_id must be letters, digits, '_' and '.'" >&2; exit 1; }
[[ "$address" =~ ^https?://[^[:space:]\"\<\>\&]+$ ]] ||
    { echo "make_ad_config: ads.remote_config_url must be an http or https address without quotes or '&'" >&2; exit 1; }
[ ${#phrase} -eq 16 ] ||
    { echo "make_ad_config: ads.cipher_pass_phrase must have 16 characters (it has ${#phrase})" >&2; exit 1; }

sources="$root/src/content/ads"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
(umask 077 && printf '%s\n' "$phrase" > "$work/phrase")

local_source="$(cat "$sources/$package.local.xml")"
printf '%s\n' "${local_source//@REMOTE_CONFIG_URL@/$address}" > "$work/local.xml"

mkdir -p "$root/assets/StreamingAssets" "$root/assets/Resources"
"$tool" encipher --pass-phrase-file "$work/phrase" "$work/local.xml" "$work/local.enc"
# Check the round trip before anything is replaced.
"$tool" decipher --pass-phrase-file "$work/phrase" "$work/local.enc" "$work/local.check"
cmp -s "$work/local.xml" "$work/local.check" ||
    { echo "make_ad_config: the enciphered file does not decipher to its source; nothing was changed" >&2; exit 1; }
mv "$work/local.enc" "$root/assets/StreamingAssets/$package.xml"
cp "$sources/$package.xml" "$root/assets/Resources/$package.xml"
echo "make_ad_config: wrote assets/StreamingAssets/$package.xml (remote document: $address)"
echo "make_ad_config: wrote assets/Resources/$package.xml"
