#!/usr/bin/env bash
# Checks the Debian package as a user would meet it: the desktop entry and the metainfo pass their
# validators, the package holds what a desktop installation needs, it installs with apt-get, the
# command line runs from /usr/bin, and the installed program starts in a fresh home, finds its shipped
# files under /usr/share and saves a scenario (the end-to-end test, run on the installed program).
# Needs root (or sudo) to install. Usage: check_package.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
id=com.corvane.TallyrateRova
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

desktop-file-validate "data/desktop/$id.desktop"
appstreamcli validate --no-net "data/desktop/$id.metainfo.xml"

(cd "$build" && rm -f tallyrate_*.deb && cpack -G DEB >/dev/null)
deb=$(ls -1 "$PWD/$build"/tallyrate_*.deb)
contents=$(dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//')
for f in ./usr/bin/tallyrate ./usr/bin/tallyrate-cli \
    ./usr/share/tallyrate/TallyrateDB.cdb ./usr/share/tallyrate/TallyratePrefs.cdb \
    "./usr/share/tallyrate/Tallyrate Help.html" \
    "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg" "./usr/share/icons/hicolor/48x48/apps/$id.png" \
    ./usr/share/man/man1/tallyrate.1.gz ./usr/share/man/man1/tallyrate-cli.1.gz \
    ./usr/share/bash-completion/completions/tallyrate-cli ./usr/share/doc/tallyrate/LICENSE; do
    if ! grep -qxF "$f" <<<"$contents"; then
        echo "the package lacks $f" >&2
        exit 1
    fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6charts6 libqt6svg6; do
    [[ "$depends" == *"$library"* ]] || { echo "the package's dependencies lack $library: '$depends'" >&2; exit 1; }
done

"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
trap '"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tallyrate >/dev/null' EXIT

payment=$(/usr/bin/tallyrate-cli solve payment --price 250000 --down 20 --down-unit % --rate 6 --length 30)
[[ "$payment" == "1199.10" ]] || { echo "installed tallyrate-cli solved $payment" >&2; exit 1; }
/usr/bin/tallyrate --version | grep -q "^Tallyrate Rova "
bash tests/e2e/first_run.sh /usr/bin/tallyrate
echo "package checks passed"
