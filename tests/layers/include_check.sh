#!/usr/bin/env bash
# Each folder is a layer and includes headers of its own layer and the layers below it only:
#   base      (words, text, messages, platform; knows nothing above it)
#   tree
#   playerdb  tree base
#   league    playerdb tree base
#   reports   league playerdb tree base
#   app       every layer above
#   site      app and every layer below it
# Prints every include that reaches upward and fails when there is one.
#   include_check.sh SOURCE_ROOT
set -u
root=$1
allowed() {
  case $1 in
    base) echo "base" ;;
    tree) echo "tree" ;;
    playerdb) echo "playerdb tree base" ;;
    league) echo "league playerdb tree base" ;;
    reports) echo "reports league playerdb tree base" ;;
    app) echo "app reports league playerdb tree base" ;;
    site) echo "site app reports league playerdb tree base" ;;
  esac
}
fail=0
for layer in base tree playerdb league reports app site; do
  [ -d "$root/$layer" ] || continue
  ok=" $(allowed "$layer") "
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$hit")
    folder=${target%%/*}
    # Only the layer folders are checked; other quoted includes (generated files) are local.
    case " base tree playerdb league reports app site " in *" $folder "*) ;; *) continue ;; esac
    if [[ $ok != *" $folder "* ]]; then
      echo "--- ${file#"$root"/} includes $target: $layer may include only from: $(allowed "$layer")"
      fail=1
    fi
  done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$root/$layer" \
             --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc')
done
exit $fail
