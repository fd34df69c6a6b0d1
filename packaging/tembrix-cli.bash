# bash completion for tembrix-cli
#
# The commands and their options are read from the program's own --help, so they follow
# the program; the values of the options that take one of a few words are listed here
# (the package test compares them with the words the program accepts).

# The values of OPTION of COMMAND, empty when it takes a free value.
_tembrix_cli_values() {
  case "$1 $2" in
    "subtitles --format" | "stamp --format" | "preview --format")
      echo "microdvd scenarist srt webvtt ass spumux" ;;
    "recordings --format") echo "table csv ffmetadata dvdauthor" ;;
    "report --format") echo "html json" ;;
    *" --tv-type") echo "auto pal ntsc" ;;
    *" --unit") echo "seconds minutes hours ampm day month year none" ;;
    *" --undated") echo "show hide carry" ;;
    *" --picture-size") echo "text-area full-screen" ;;
    *" --display-start") echo "non-forced forced" ;;
    *" --end-times") echo "open timed" ;;
    *" --first-day") echo "0 1 2 3 4 5 6 none" ;;
    *" --inner-border" | *" --outer-border") echo "1 2 3 4 5 off" ;;
    "preset --item") echo "subtitles format months am pm weekdays scenarist" ;;
    "recordings --rate") echo "25 30000/1001" ;;
    "preview --size") echo "display stored" ;;
  esac
}

# The options of COMMAND as its --help lists them, each with "=" when it takes a value:
# a name in capitals (LIST, E2,E1,PA,BG), a choice (pal|ntsc) or flags ([B][I][U][S]).
_tembrix_cli_options() {
  local program=$1 command=$2 line option word rest takes value_re='[A-Z|[]'
  "$program" "$command" --help 2>/dev/null | while IFS= read -r line; do
    # "  -o LIST   ...", "  --am TEXT, --pm TEXT   ...", "  -q, --quiet   ..."
    [[ $line =~ ^[[:space:]]+(--?[a-zA-Z0-9].*)$ ]] || continue
    line=${BASH_REMATCH[1]}
    while [[ $line =~ ^(--?[a-zA-Z0-9][a-zA-Z0-9-]*)(.*)$ ]]; do
      option=${BASH_REMATCH[1]}
      line=${BASH_REMATCH[2]}
      takes=""
      if [[ $line =~ ^\ ([^\ ]+)(.*)$ ]]; then
        word=${BASH_REMATCH[1]}
        rest=${BASH_REMATCH[2]}
        if [[ $word =~ $value_re ]]; then
          takes="="
          line=$rest
          [[ $word == *, ]] && line=",$line"
        fi
      fi
      echo "$option$takes"
      [[ $line =~ ^,\ (-.*)$ ]] || break
      line=${BASH_REMATCH[1]}
    done
  done | sort -u
}

_tembrix_cli() {
  local cur prev words cword split
  _init_completion -s || return

  local program=${words[0]} command="" i
  for ((i = 1; i < cword; i++)); do
    if [[ ${words[i]} != -* ]]; then
      command=${words[i]}
      break
    fi
  done

  if [[ -z $command ]]; then
    local commands
    commands=$("$program" --help 2>/dev/null |
      awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ && $1 !~ /-/ { print $1 }')
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi

  local options
  options=$(_tembrix_cli_options "$program" "$command")

  # The value of an option.
  if [[ $prev == -* ]] && grep -qx -- "$prev=" <<<"$options"; then
    local values
    values=$(_tembrix_cli_values "$command" "$prev")
    if [[ -n $values ]]; then
      COMPREPLY=($(compgen -W "$values" -- "$cur"))
      return
    fi
    case "$prev" in
      --preset) _filedir ini ;;
      --pictures | -d) _filedir -d ;;
      -o)
        case "$command" in
          extract) _filedir dvdt ;;
          report) _filedir '@(html|json)' ;;
          *) _filedir ;;
        esac
        ;;
      --list) _filedir dvdt ;;
      --video) _filedir '@(avi|dv|dif|mov|mkv)' ;;
      --template-file | --months-file | --weekdays-file) _filedir ;;
    esac
    return
  fi
  [[ $split == true ]] && return

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(sed 's/=$//' <<<"$options")" -- "$cur"))
    return
  fi

  # The operands.
  case "$command" in
    extract) _filedir '@(avi|dv|dif|mov|mkv)' ;;
    stamp | report) _filedir '@(avi|dv|dif|mov|mkv)' ;;
    subtitles | recordings) _filedir dvdt ;;
    preview) _filedir '@(dvdt|avi|dv|dif|mov|mkv)' ;;
    preset)
      local operands=0
      for ((i = 2; i < cword; i++)); do
        if [[ ${words[i]} == -* ]]; then
          grep -qx -- "${words[i]}=" <<<"$options" && ((i++))
        else
          ((operands++))
        fi
      done
      if ((operands == 0)); then
        COMPREPLY=($(compgen -W "save show" -- "$cur"))
      else
        _filedir ini
      fi
      ;;
  esac
} &&
  complete -F _tembrix_cli tembrix-cli
