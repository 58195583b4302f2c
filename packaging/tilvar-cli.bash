# bash completion for tilvar-cli
# Subcommands, options, ports (lpt1..lpt3, the /dev/parport* present, sim) and
# the device captions `tilvar-cli devices` lists.

_tilvar_cli_devices() {
  # Captions without blanks of the families this build supports; English
  # output so the "not in this build yet" mark reads the same everywhere.
  "${1:-tilvar-cli}" --lang en devices 2>/dev/null |
    grep -v '(not in this build yet)' |
    sed -n 's/^[^"]*"\([^" ]*\)".*/\1/p'
}

_tilvar_cli() {
  local cur prev words cword split
  _init_completion -s -n : || return

  local commands="devices read program verify blank erase id run detect check tools tool convert checksum ident sim-erase sim-reset sim-fill"
  local options="--help --version --port --sim-image --sim-pace --trace --device --offset --force --format --diff --first --length --erase --dry-run --skip-ff --fast --yes --quiet --lang --romident-dir --all --json --changed --sim-chip --no-id-check --expect --value --level --config --pic-id"
  local valued="--port|--sim-image|--trace|--device|--offset|--format|--diff|--length|--lang|--romident-dir|--sim-chip|--value|--level|--config|--pic-id"

  case $prev in
    --port)
      local ports="lpt1 lpt2 lpt3 sim" p
      for p in /dev/parport*; do [[ -e $p ]] && ports+=" $p"; done
      COMPREPLY=($(compgen -W "$ports" -- "$cur"))
      return ;;
    --sim-image|--trace|--diff)
      _filedir
      return ;;
    --romident-dir)
      _filedir -d
      return ;;
    --device)
      COMPREPLY=($(compgen -W "$(_tilvar_cli_devices "${words[0]}")" -- "$cur"))
      return ;;
    --sim-chip)
      COMPREPLY=($(compgen -W "none $(_tilvar_cli_devices "${words[0]}")" -- "$cur"))
      return ;;
    --lang)
      COMPREPLY=($(compgen -W "pl en" -- "$cur"))
      return ;;
    --format)
      COMPREPLY=($(compgen -W "bin hex srec" -- "$cur"))
      return ;;
    --offset|--length|--value|--level|--config|--help|--version|-h)
      return ;;
  esac
  $split && return

  # The subcommand and how many of its arguments are already given.
  local i command="" nargs=0 first=""
  for ((i = 1; i < cword; i++)); do
    local w=${words[i]}
    if [[ $w == -* ]]; then
      [[ $w != *=* && $w =~ ^($valued)$ ]] && ((i++))
      continue
    fi
    if [[ -z $command ]]; then
      command=$w
    else
      ((nargs++)) || first=$w
    fi
  done

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    return
  fi
  case $command:$nargs in
    devices:0|read:0|program:0|verify:0|blank:0|erase:0|id:0|tools:0|tool:0|run:0|detect:0|sim-erase:0|sim-reset:0|sim-fill:0)
      COMPREPLY=($(compgen -W "$(_tilvar_cli_devices "${words[0]}")" -- "$cur")) ;;
    tool:1)
      # The tool names: the first word of each line `tools DEVICE` prints.
      local names
      names=$("${words[0]}" --lang en tools "$first" 2>/dev/null | awk '{print $1}')
      COMPREPLY=($(compgen -W "$names" -- "$cur")) ;;
    read:1|program:1|verify:1|sim-fill:1|convert:0|convert:1|checksum:0|ident:0)
      _filedir ;;
    run:*)
      # The steps: the commands (a file after read=, program=, verify=) and
      # the device's tools.
      if [[ $cur == *=* ]]; then
        local step=${cur%%=*}
        cur=${cur#*=}
        _filedir
        COMPREPLY=("${COMPREPLY[@]/#/$step=}")
      else
        local tools
        tools=$("${words[0]}" --lang en tools "$first" 2>/dev/null | awk '{print $1}')
        COMPREPLY=($(compgen -W "read= program= verify= blank erase id $tools" -- "$cur"))
        compopt -o nospace
      fi ;;
  esac
} &&
  complete -F _tilvar_cli tilvar-cli
