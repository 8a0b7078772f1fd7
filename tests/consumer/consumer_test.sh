#!/usr/bin/env bash
# The library as other projects use it. consumer_test.sh MODE BUILD SOURCE WORK CXX [LDFLAGS]
#   install       installs the build tree BUILD into a fresh WORK/prefix; the
#                 README's links there lead to installed files
#   find_package  builds project/ against it with find_package(planete 1.0), and
#                 the README's example as the README writes it; runs both
#   pkg_config    compiles project/consumer.cpp with pkg-config --cflags --libs
#                 planete and runs it
#   makefile      builds the README's example with make and the README's
#                 Makefile (pkg-config inside $(shell ...)); runs it
#   subdirectory  builds subdirectory/, which adds the source tree SOURCE with
#                 add_subdirectory, without GoogleTest; runs its consumer
# Exits 77 (skipped) when pkg-config is missing; under CI=true that is a failure.
set -euo pipefail
mode=$1 build=$2 source=$3 work=$4 cxx=$5 ldflags=${6:-}
here=$source/tests/consumer
prefix=$work/prefix

# readme_block MARKER OUT: the first fenced block after the README's line
# MARKER, into OUT.
readme_block() {
    awk -v marker="$1" '$0 == marker { found = 1; next }
         found && /^```/ { if (inside) exit; inside = 1; next }
         inside { print }' "$source/README.md" > "$2"
    if [ ! -s "$2" ]; then
        echo "README.md: no block after the line $1"
        exit 1
    fi
}

# check_readme_output PROGRAM: it prints what the README says the example
# prints.
check_readme_output() {
    local printed said
    printed=$("$1")
    said=$(sed -n 's/^It prints `\([^`]*\)`.*/\1/p' "$source/README.md")
    echo "$1: $printed"
    if [ "$printed" != "$said" ]; then
        echo "README.md says the example prints: $said"
        exit 1
    fi
}

require_pkg_config() {
    if ! command -v pkg-config >/dev/null 2>&1; then
        echo "pkg-config is missing (Debian package pkgconf)"
        [ "${CI:-}" = true ] && exit 1
        exit 77
    fi
    PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name planete.pc)")
    export PKG_CONFIG_PATH
}

case $mode in
install)
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix"
    # The installed README's links lead to the files installed beside it.
    readme=$(find "$prefix" -path '*/doc/planete/README.md')
    targets=$(grep -o '\]([^)#:]*[)#]' "$readme" | sed 's/^](//; s/[)#]$//' | sort -u)
    for target in $targets; do
        if [ ! -f "$(dirname "$readme")/$target" ]; then
            echo "$readme: the link $target leads nowhere"
            exit 1
        fi
    done
    echo "README.md links: $(echo $targets)"
    ;;
find_package)
    # The first C++ block after the marker line of the README's library section.
    example=$work/readme_example.cpp
    readme_block "<!-- compiled by tests/consumer -->" "$example"
    rm -rf "$work/find_package"
    cmake -S "$here/project" -B "$work/find_package" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
        -DREADME_EXAMPLE="$example"
    cmake --build "$work/find_package"
    "$work/find_package/consumer"
    # The README says what the example prints.
    check_readme_output "$work/find_package/readme_example"
    ;;
pkg_config)
    require_pkg_config
    flags=$(pkg-config --cflags --libs planete)
    echo "pkg-config --cflags --libs planete: $flags"
    mkdir -p "$work/pkg_config"
    # shellcheck disable=SC2086
    "$cxx" -std=c++20 -Wall -Wextra -Werror "$here/project/consumer.cpp" $flags $ldflags \
        -o "$work/pkg_config/consumer"
    "$work/pkg_config/consumer"
    ;;
makefile)
    require_pkg_config
    command -v make >/dev/null 2>&1 || { echo "make is missing"; exit 1; }
    rm -rf "$work/makefile"
    mkdir -p "$work/makefile"
    readme_block "<!-- built by tests/consumer with make -->" "$work/makefile/Makefile"
    readme_block "<!-- compiled by tests/consumer -->" "$work/makefile/app.cpp"
    # The compiler of the build and its sanitizer flags, the rest as written.
    make -C "$work/makefile" CXX="$cxx" LDFLAGS="$ldflags" app
    check_readme_output "$work/makefile/app"
    ;;
subdirectory)
    rm -rf "$work/subdirectory"
    cmake -S "$here/subdirectory" -B "$work/subdirectory" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DPLANETE_SOURCE_DIR="$source"
    cmake --build "$work/subdirectory" -j "$(nproc)" --target consumer
    "$work/subdirectory/consumer"
    ;;
*)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
