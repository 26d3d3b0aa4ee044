# Bash completion for lvltool: its commands, the object classes and shares,
# its options, and file names everywhere else.
_lvltool() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local commands="render print diff count replace mirror maze change scramble thin thicken"
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]} options="--help --short-ok"
    case $command in
        render) options+=" -d --zoomed-out --grid --tiles" ;;
        print) options+=" --text" ;;
        replace | mirror) options+=" -o -d --packed" ;;
        maze) options+=" -o -d --packed --seed --no-actives" ;;
        change | scramble | thin | thicken) options+=" -o -d --packed --seed" ;;
    esac
    case $prev in
        -d)
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        -o | --tiles)
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --seed)
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    case $command in
        change | scramble | thin | thicken)
            # After a class comes the share; the class may follow any level.
            case ${prev,,} in
                techbots | bonuses | food | everything)
                    COMPREPLY=($(compgen -W "10 20 30 40 50 60 70 80 90 100" -- "$cur"))
                    return
                    ;;
            esac
            COMPREPLY=($(compgen -W "techbots bonuses food everything" -- "$cur")
                $(compgen -f -- "$cur"))
            return
            ;;
    esac
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _lvltool lvltool
