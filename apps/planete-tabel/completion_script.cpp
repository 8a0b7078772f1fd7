// tabel_completion FILE: writes the bash completion of planete-tabel to FILE,
// made from the option table at build time: the spellings of every option not
// hidden, the words of a choice (--format) and of a list (--bodies), and for
// an instant the words of the present instant.
#include <cstdio>
#include <string>
#include <string_view>

#include "apps/planete-tabel/option_table.hpp"

namespace {

// Every spelling of an option, separated by blanks.
std::string spellings(const OptionSpec& spec) {
    std::string out(spec.name);
    for (const std::string_view other : {spec.old_name, spec.short_name}) {
        if (!other.empty()) {
            out.append(" ").append(other);
        }
    }
    return out;
}

std::string words(const OptionSpec& spec) {
    std::string out;
    for (const std::string_view word : spec.choices) {
        out.append(out.empty() ? "" : " ").append(word);
    }
    return out;
}

// The case pattern of an option's spellings: --location|--loc.
std::string pattern(const OptionSpec& spec) {
    std::string out = spellings(spec);
    for (char& c : out) {
        c = c == ' ' ? '|' : c;
    }
    return out;
}

std::string script() {
    std::string options;
    std::string values;
    for (const OptionSpec& spec : option_table()) {
        if (spec.help.empty()) {
            continue;
        }
        options.append(options.empty() ? "" : " ").append(spellings(spec));
        if (spec.takes != Takes::value) {
            continue;
        }
        values.append("        ").append(pattern(spec)).append(")\n");
        switch (spec.kind) {
        case ValueKind::choice:
            values.append("            COMPREPLY=($(compgen -W \"")
                .append(words(spec))
                .append("\" -- \"$cur\"))\n");
            break;
        case ValueKind::list:
            values.append("            _planete_tabel_list \"").append(words(spec)).append("\"\n");
            break;
        case ValueKind::instant:
            values.append("            COMPREPLY=($(compgen -W \"now acum\" -- \"$cur\"))\n");
            break;
        default:
            values.append("            COMPREPLY=()\n");
            break;
        }
        values.append("            return\n            ;;\n");
    }
    std::string out =
        "# bash completion for planete-tabel                             -*- shell-script -*-\n"
        "# Made at build time from the program's option table.\n"
        "\n"
        "# The words of a list apart by commas: the last one completed after the\n"
        "# ones before it.\n"
        "_planete_tabel_list()\n"
        "{\n"
        "    local head=\"\" last=$cur\n"
        "    if [[ $cur == *,* ]]; then\n"
        "        head=${cur%,*},\n"
        "        last=${cur##*,}\n"
        "    fi\n"
        "    COMPREPLY=($(compgen -P \"$head\" -W \"$1\" -- \"$last\"))\n"
        "    [[ ${#COMPREPLY[@]} -eq 1 ]] && compopt -o nospace 2>/dev/null\n"
        "}\n"
        "\n"
        "_planete_tabel()\n"
        "{\n"
        "    local cur prev words cword split\n"
        "    _init_completion -s || return\n"
        "\n"
        "    case $prev in\n";
    out.append(values);
    out.append("    esac\n"
               "    $split && return\n"
               "\n"
               "    if [[ $cur == -* ]]; then\n"
               "        COMPREPLY=($(compgen -W \"")
        .append(options)
        .append("\" -- \"$cur\"))\n"
                "    else\n"
                "        COMPREPLY=($(compgen -W \"now acum\" -- \"$cur\"))\n"
                "    fi\n"
                "} &&\n"
                "    complete -F _planete_tabel planete-tabel\n"
                "\n"
                "# ex: filetype=sh\n");
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("utilizare: tabel_completion FISIER\n", stderr);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string text = script();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
