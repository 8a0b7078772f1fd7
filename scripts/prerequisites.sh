# Checks that the tools a build needs are installed; sourced by the scripts.
# The packages and their checks are listed in scripts/prerequisites.txt;
# require_prerequisites USER checks the lines of USER there, and
# finish_prerequisites stops with the apt line that installs what is missing.
prerequisites_list="$(dirname "${BASH_SOURCE[0]}")/prerequisites.txt"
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

# prerequisite_lines USER: "PACKAGE KIND WHAT" of each line that USER checks.
prerequisite_lines() {
    awk -v user="$1" '!/^#/ && NF >= 4 {
        n = split($4, users, ",")
        for (k = 1; k <= n; ++k) if (users[k] == user) { print $1, $2, $3; break }
    }' "$prerequisites_list"
}

# prerequisite_packages: every package of the list, once, in its order.
prerequisite_packages() {
    awk '!/^#/ && NF >= 4 && !seen[$1]++ { print $1 }' "$prerequisites_list"
}

require_prerequisites() {
    local package kind what
    while read -r package kind what; do
        case "$kind" in
            command) require_command "$what" "$package" ;;
            file) require_file "$what" "$package" ;;
            glob) require_glob "$what" "$package" ;;
            python) require_python_module "$what" "$package" ;;
            *) echo "scripts/prerequisites.txt: unknown check '$kind' for $package" >&2; exit 2 ;;
        esac
    done < <(prerequisite_lines "$1")
}

finish_prerequisites() {
    if [ ${#missing_packages[@]} -gt 0 ]; then
        echo >&2
        echo "Instalati ce lipseste cu:" >&2
        echo "  sudo apt-get install ${missing_packages[*]}" >&2
        exit 2
    fi
}
