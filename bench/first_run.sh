#!/bin/bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# What a README command costs the first time on a fresh Debian 12: makes a
# minimal root with debootstrap, clones this checkout into it, runs
# ./trafocalc.sh MODE there (as root, or as USER through sudo), and prints
# apt's download, the disk the root grew by, and the time it took.
#   sudo bench/first_run.sh ROOT_DIR run|test|package|windows|web [USER]
# The web mode serves until interrupted: it is stopped once it prints the
# site's address. Needs root and debootstrap; ROOT_DIR must not exist. The
# Debian mirror is the one this machine's apt uses, a local one included.
set -euo pipefail
root=$(realpath -m "$1") mode=$2 user=${3:-}
src=$(cd "$(dirname "$0")/.." && pwd)
# Whatever form the sources take (one-line or deb822), apt names each by the
# label of its Release file: "Debian" for the archive, "Debian-Security".
targets=$(apt-get indextargets --format '$(LABEL) $(REPO_URI)' 2>/dev/null | sort -u)
mirror=$(awk '$1 == "Debian" { print $2; exit }' <<<"$targets")
security=$(awk '$1 == "Debian-Security" { print $2; exit }' <<<"$targets")
if [ -z "$mirror" ]; then
    echo "first_run.sh: this machine's apt sources name no Debian mirror (or apt-get update" \
        "has not read them yet): add one to /etc/apt/sources.list.d/ and run apt-get update" >&2
    exit 1
fi
echo "mirror: $mirror${security:+, security: $security}"
debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
cp /etc/resolv.conf "$root/etc/resolv.conf"
# As an installed Debian 12 has them: the stable and security updates.
{
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
# The root a mount point of its own, as / is on a machine: tools that make
# namespaces (unshare --mount-proc) need it.
mount --bind "$root" "$root"
for d in proc sys dev dev/pts dev/shm; do mount --bind "/$d" "$root/$d"; done
trap 'for d in dev/shm dev/pts dev sys proc ""; do umount "$root/$d"; done' EXIT
# A network that needs a CA of its own (a proxy's) gives it to Node.js
# through NODE_EXTRA_CA_CERTS: the root gets the same, for npm.
ca=
if [ -f "${NODE_EXTRA_CA_CERTS:-}" ]; then
    ca=/etc/first-run-extra-ca.crt
    cp "$NODE_EXTRA_CA_CERTS" "$root$ca"
fi
command="cd /src && ${ca:+NODE_EXTRA_CA_CERTS=$ca} ./trafocalc.sh $mode"
run=(bash -c "$command")
if [ -n "$user" ]; then
    chroot "$root" bash -c "apt-get update -q && apt-get install -y -q sudo" >/dev/null
    chroot "$root" useradd -m -G sudo "$user"
    echo "$user ALL=(ALL) NOPASSWD:ALL" >"$root/etc/sudoers.d/$user"
    run=(su - "$user" -c "$command")
fi
git clone -q "$src" "$root/src"
[ -z "$user" ] || chroot "$root" chown -R "$user" /src
before=$(du -sxk "$root" | cut -f1)
start=$(date +%s)
log=$root/first_run.log
if [ "$mode" = web ]; then
    chroot "$root" "${run[@]}" >"$log" 2>&1 &
    until grep -q '^http://127.0.0.1' "$log" 2>/dev/null; do sleep 1; done
    end=$(date +%s)
    for pid in $(pgrep -f serve.py); do
        [ "$(readlink "/proc/$pid/root")" != "$root" ] || kill "$pid"
    done
    wait || true
    status=0
else
    status=0
    chroot "$root" "${run[@]}" >"$log" 2>&1 || status=$?
    end=$(date +%s)
fi
after=$(du -sxk "$root" | cut -f1)
grep -E '^(Need to get|After this operation)' "$log" || true
echo "exit status $status; the root grew by $(((after - before) / 1024)) MB; $((end - start)) s"
