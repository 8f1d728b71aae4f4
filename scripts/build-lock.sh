# Sourced by run.sh and test.sh from the repository's root. Takes the lock of the build folder on file
# descriptor 9 and keeps it until the caller closes that descriptor or exits, so that a second run.sh or
# test.sh started meanwhile waits here instead of installing and building into the same folder at once.
build_lock_dir=${QUORVANE_BUILD_DIR:-build}
mkdir -p "$build_lock_dir"
exec 9>"$build_lock_dir/.scripts.lock"
if ! flock -n 9; then
  echo "Another run.sh or test.sh is using $build_lock_dir; waiting for it to finish..." >&2
  flock 9
fi
