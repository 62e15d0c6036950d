#!/bin/sh
# The Debian package is built under the version of debian/changelog's newest
# entry: it must be the project's version.
#   package_version.sh SOURCE_DIR PROJECT_VERSION
set -eu
logged=$(dpkg-parsechangelog -l "$1/debian/changelog" -S Version)
[ "$logged" = "$2" ] || {
    echo "debian/changelog's newest entry is $logged, the project is at $2: add an entry for $2" >&2
    exit 1
}
