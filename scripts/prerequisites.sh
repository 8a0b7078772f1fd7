# Checks that the tools a build needs are installed; sourced by the scripts.
# require_command NAME PACKAGE: stops with the apt line that installs PACKAGE.
missing_packages=()

require_command() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "lipseste: comanda '$1' (pachetul Debian '$2')" >&2
        missing_packages+=("$2")
    fi
}

require_file() {
    if [ ! -e "$1" ]; then
        echo "lipseste: $1 (pachetul Debian '$2')" >&2
        missing_packages+=("$2")
    fi
}

# require_glob PATTERN PACKAGE: some file matching PATTERN must exist.
require_glob() {
    if ! compgen -G "$1" >/dev/null; then
        echo "lipseste: $1 (pachetul Debian '$2')" >&2
        missing_packages+=("$2")
    fi
}

require_python_module() {
    if ! /usr/bin/python3 -c "import $1" >/dev/null 2>&1; then
        echo "lipseste: modulul Python '$1' pentru /usr/bin/python3 (pachetul Debian '$2')" >&2
        missing_packages+=("$2")
    fi
}

finish_prerequisites() {
    if [ ${#missing_packages[@]} -gt 0 ]; then
        echo >&2
        echo "Instalati ce lipseste cu:" >&2
        echo "  sudo apt-get install ${missing_packages[*]}" >&2
        exit 2
    fi
}
