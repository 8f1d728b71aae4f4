# Sourced by build.sh and test-sanitized.sh from the repository's root. Sets the array `launcher` to the
# CMake arguments that compile through ccache when it is installed, with the settings that let a clone in any
# folder (CI's fresh clone, a second work tree) hit what an earlier build cached: paths below the repository
# are hashed relative to it, and the source path is mapped out of the debug information and __FILE__, which
# would otherwise differ from clone to clone.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  repo_root=$(pwd -P)
  export CCACHE_BASEDIR="$repo_root"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,time_macros,pch_defines}"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    "-DQUORVANE_PATH_PREFIX_MAP=$repo_root=.")
fi
