#!/usr/bin/env bash
# Fills the site steelshift-publisher serves (tools/steelshift-publisher/site/) from the content sources:
#   adconfig/<package_id>.xml        src/content/ads/remote/<package_id>.xml with the addresses of the
#                                    configuration server (ads.remote_config_url) and of the icon server
#                                    (ads.icon_server) replaced by {{origin}}, which the publisher fills in
#   moreadicons/N.png, N.1.png, N.2.png
#                                    pictures painted for each promoted app N of PackageA .. PackageE
#
#   tools/content/make_publisher_site.sh [--tool PATH/TO/steelshift-publisher]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
site="$root/tools/steelshift-publisher/site"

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
# origin ADDRESS: "scheme://host[:port]" of ADDRESS.
origin() { [[ "$1" =~ ^(https?://[^/]+) ]] && printf '%s' "${BASH_REMATCH[1]}"; }

tool=""
while [ $# -gt 0 ]; do
    case "$1" in
        --tool) tool="${2:?--tool needs the path of steelshift-publisher}"; shift 2 ;;
        *) echo "usage: $0 [--tool PATH/TO/steelshift-publisher]" >&2; exit 2 ;;
    esac
done
if [ -z "$tool" ]; then
    source "$root/tools/content/find_tool.sh"
    find_tool steelshift-publisher make_publisher_site
fi

package="$(setting game package_id)"
[[ "$package" =~ ^[A-Za-z0-9_.]+$ && "$package" != *..* ]] ||
    { echo "make_publisher_site: game.package_id must be letters, digits, '_' and '.'" >&2; exit 1; }
config_origin="$(origin "$(setting ads remote_config_url)")" ||
    { echo "make_publisher_site: ads.remote_config_url is not an http or https address" >&2; exit 1; }
icon_origin="$(origin "$(setting ads icon_server)")" ||
    { echo "make_publisher_site: ads.icon_server is not an http or https address" >&2; exit 1; }
source_doc="$root/src/content/ads/remote/$package.xml"

mkdir -p "$site/adconfig" "$site/moreadicons"
document="$(cat "$source_doc")"
document="${document//$config_origin/\{\{origin\}\}}"
document="${document//$icon_origin/\{\{origin\}\}}"
printf '%s\n' "$document" > "$site/adconfig/$package.xml"
echo "make_publisher_site: wrote tools/steelshift-publisher/site/adconfig/$package.xml"

packages=()
for letter in A B C D E; do
    entry="$(sed -n "s/.*Package$letter=\"\([^\"]*\)\".*/\1/p" "$source_doc")"
    name="${entry##*/}"
    name="${name%.*}"
    [ -n "$name" ] || { echo "make_publisher_site: Package$letter is missing from $source_doc" >&2; exit 1; }
    packages+=("$name")
done
rm -f "$site"/moreadicons/*.png
"$tool" paint "$site/moreadicons" "${packages[@]}"
echo "make_publisher_site: painted the pictures of ${packages[*]}"
