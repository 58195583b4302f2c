#!/usr/bin/env bash
# The translation check: every T("...") text of the sources has an English
# translation in po/en, every E("...") text a Polish one in po/pl, no text is
# translated two ways, and each translation has the printf conversions of its
# source text (msgfmt -c).
#   check.sh SOURCE_DIR WORK_DIR CMAKE PO_BUILD_DIR
set -uo pipefail
src=$1 work=$2 cmake=$3 built=$4
rm -rf "$work" && mkdir -p "$work" || exit 2
failed=0

cd "$src" || exit 2
mapfile -t sources < <(find app buffer chips cli core hw i18n sim \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) 2>/dev/null | LC_ALL=C sort)
# TN and EN mark texts of static tables, translated where they are shown.
# T(...) passes its format on (Format(T("%d")), printf(T(...))), so xgettext
# marks the text c-format wherever it is used as one.
common=(--language=C++ --from-code=UTF-8 --no-wrap --sort-output --force-po --package-name=Tilvar
        --flag=T:1:pass-c-format --flag=E:1:pass-c-format --flag=Format:1:c-format -k)
xgettext "${common[@]}" -kT -kTN -o "$work/T.pot" "${sources[@]}" || exit 2
xgettext "${common[@]}" -kE -kEN -o "$work/E.pot" "${sources[@]}" || exit 2

# lang, template, what the texts are
check() {
  local lang=$1 pot=$2 what=$3
  local fragments
  fragments=$(find "$src/po/$lang" -name '*.po' 2>/dev/null | LC_ALL=C sort | paste -sd'|')
  "$cmake" -DMSGCAT="$(command -v msgcat)" -DHEADER="$built/header-$lang.po" -DOUT="$work/$lang.po" \
    -DWORK="$work/fragments-$lang" "-DFRAGMENTS=$fragments" -DSTRICT=ON -P "$src/po/join.cmake" || { failed=1; return; }
  # Two fragments giving one text different translations: msgcat keeps both, marked fuzzy.
  msgattrib --force-po --only-fuzzy --no-wrap -o "$work/$lang-conflicts.po" "$work/$lang.po"
  if grep -q '^#, fuzzy' "$work/$lang-conflicts.po"; then
    echo "po/$lang: texts translated differently (or marked fuzzy) in the fragments:"
    sed -n '/^#, fuzzy/,/^$/p' "$work/$lang-conflicts.po"
    failed=1
  fi
  msgmerge --force-po --quiet --no-fuzzy-matching --no-wrap -o "$work/$lang-merged.po" "$work/$lang.po" "$work/$pot.pot" || { failed=1; return; }
  local stats
  if ! stats=$(msgfmt -c --statistics -o /dev/null "$work/$lang-merged.po" 2>&1); then
    echo "po/$lang: msgfmt -c found faults (a translation's printf conversions differ from its text's?):"
    echo "$stats"
    failed=1
  fi
  echo "po/$lang ($what): $stats"
  # msgmerge marks a translation fuzzy when its conversions do not fit its
  # c-format text; fuzzy ones are left out of the catalogue, so they fail too.
  msgattrib --force-po --only-fuzzy --no-obsolete --no-wrap -o "$work/$lang-fuzzy.po" "$work/$lang-merged.po"
  if [[ $stats == *fuzzy* ]]; then
    echo "po/$lang: fuzzy translations (printf conversions unlike the text's, or the fragments disagree):"
    sed -n '/^#:/,/^$/p' "$work/$lang-fuzzy.po"
    failed=1
  fi
  msgattrib --force-po --untranslated --no-obsolete --no-wrap -o "$work/$lang-untranslated.po" "$work/$lang-merged.po"
  if [[ $stats == *untranslated* ]]; then
    echo "po/$lang: texts without a translation (add them to a po/$lang/*.po fragment):"
    sed -n '/^#:/,/^$/p' "$work/$lang-untranslated.po" | grep -v '^msgstr'
    failed=1
  fi
  # Entries no source uses any more only cost space; they are named, not failed.
  msgattrib --force-po --only-obsolete --no-wrap -o "$work/$lang-obsolete.po" "$work/$lang-merged.po"
  if grep -q '^#~ msgid' "$work/$lang-obsolete.po" 2>/dev/null; then
    echo "po/$lang: translations no source uses (may go):"
    grep '^#~ msgid' "$work/$lang-obsolete.po"
  fi
}
check en T "Polish texts T -> English"
check pl E "English texts E -> Polish"
exit $failed
