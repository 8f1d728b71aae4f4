#!/usr/bin/env bash
# The setup scripts when other programs hold what they need: install-deps.sh while the package manager is
# locked by another program, and the build lock run.sh and test.sh take. apt-get, sudo and dpkg-query are
# stand-ins on PATH; nothing is installed. Usage: ScriptsTests.sh <repository root>
set -euo pipefail
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Stand-ins: every package is missing; apt-get reports a held lock as long as $work/locked-runs says,
# or another failure when $work/broken exists, and records each call.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
exit 1
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
cat >"$work/bin/apt-get" <<STUB
#!/usr/bin/env bash
echo "\$*" >>"$work/calls"
if [ -e "$work/broken" ]; then echo "E: Unable to locate package nonsense" >&2; exit 100; fi
left=\$(cat "$work/locked-runs" 2>/dev/null || echo 0)
if [ "\$left" -gt 0 ]; then
  echo \$((left - 1)) >"$work/locked-runs"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
STUB
chmod +x "$work/bin/"*

install_deps() {
  PATH="$work/bin:$PATH" QUORVANE_APT_RETRY_SECONDS=0.05 QUORVANE_APT_LOCK_WAIT=${1:-60} \
    bash "$repo/scripts/install-deps.sh" >"$work/out" 2>&1
}

# A lock held by another program is waited for, then the update and the install run.
echo 3 >"$work/locked-runs"
rm -f "$work/calls"
if ! install_deps; then fail "install-deps.sh gave up on a held lock"; fi
[ "$(grep -c '^-o DPkg::Lock::Timeout=60 update' "$work/calls")" -eq 4 ] || fail "the update was not tried again"
grep -q ' install -y ' "$work/calls" || fail "nothing was installed after the lock was freed"
grep -q 'waiting for it to finish' "$work/out" || fail "the wait was not explained"

# Another failure ends it at once, with apt-get's status.
touch "$work/broken"
rm -f "$work/calls"
status=0
install_deps || status=$?
[ "$status" -eq 100 ] || fail "a failure that is no lock gave status $status"
[ "$(wc -l <"$work/calls")" -eq 1 ] || fail "a failure that is no lock was tried again"
rm -f "$work/broken"

# A lock held longer than the wait allows ends it too.
echo 1000000 >"$work/locked-runs"
status=0
install_deps 0 || status=$?
[ "$status" -eq 100 ] || fail "a lock held past the wait did not end the script"

# The build lock: a second holder waits until the first lets go. The order of the lines shows it.
build="$work/build"
(
  export QUORVANE_BUILD_DIR=$build
  source "$repo/scripts/build-lock.sh"
  echo "first holds the lock" >>"$work/order"
  touch "$work/first-ready"
  # Lets go once the second one says it waits.
  for _ in $(seq 1 200); do grep -q 'waiting for it to finish' "$work/second-err" 2>/dev/null && break; sleep 0.05; done
  echo "first lets go" >>"$work/order"
) &
first=$!
for _ in $(seq 1 200); do [ -e "$work/first-ready" ] && break; sleep 0.05; done
(
  export QUORVANE_BUILD_DIR=$build
  source "$repo/scripts/build-lock.sh" 2>"$work/second-err"
  echo "second holds the lock" >>"$work/order"
)
wait "$first"
expected=$'first holds the lock\nfirst lets go\nsecond holds the lock'
[ "$(cat "$work/order")" = "$expected" ] || fail "the second holder did not wait: $(cat "$work/order")"
grep -q 'waiting for it to finish' "$work/second-err" || fail "the waiting holder said nothing"

if ((failures > 0)); then exit 1; fi
echo "all script checks passed"
