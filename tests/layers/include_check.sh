#!/usr/bin/env bash
# Each folder is a layer and includes headers of its own layer and the layers below it only:
#   base          (words, text, messages, platform; knows nothing above it)
#   tree
#   playerdb      tree base
#   league        playerdb tree base
#   reports       league playerdb tree base
#   app           every engine layer above
#   site/model    the site's model of a season: reports and below
#   site/pages    the pages made from a model: site/model, reports and below (never site/publish)
#   site/publish  the folder the pages go into: site/pages, site/model and below
#   site          diamax-site's entry: every layer
#   serve/http    the listener and static files: base
#   serve/state   the server's database and secrets: base
#   serve/league  the league as the engine reads and checks it: app, the site, serve/state
#   serve/web     the application: every layer but the server's entry
#   serve         diamax-serve's entry: every layer
# Prints every include that reaches upward and fails when there is one.
#   include_check.sh SOURCE_ROOT
set -u
root=$1
engine="reports league playerdb tree base"
allowed() {
  case $1 in
    base) echo "base" ;;
    tree) echo "tree" ;;
    playerdb) echo "playerdb tree base" ;;
    league) echo "league playerdb tree base" ;;
    reports) echo "$engine" ;;
    app) echo "app $engine" ;;
    site/model) echo "site/model $engine" ;;
    site/pages) echo "site/pages site/model $engine" ;;
    site/publish) echo "site/publish site/pages site/model $engine" ;;
    site) echo "site site/publish site/pages site/model app $engine" ;;
    serve/http) echo "serve/http base" ;;
    serve/state) echo "serve/state base" ;;
    serve/league) echo "serve/league serve/state site/publish site/pages site/model app $engine" ;;
    serve/web) echo "serve/web serve/league serve/state serve/http site/publish site/pages site/model app $engine" ;;
    serve) echo "serve serve/web serve/league serve/state serve/http site/publish site/pages site/model app $engine" ;;
  esac
}
# The layer a path inside the source root belongs to: the subfolders of site and serve are layers
# of their own.
layer_of() {
  case $1 in
    site/*/*) local rest=${1#site/}; echo "site/${rest%%/*}" ;;
    serve/*/*) local rest=${1#serve/}; echo "serve/${rest%%/*}" ;;
    *) echo "${1%%/*}" ;;
  esac
}
layers=" base tree playerdb league reports app site/model site/pages site/publish site serve/http serve/state serve/league serve/web serve "
fail=0
while IFS= read -r hit; do
  file=${hit%%:*}
  file=${file#"$root"/}
  layer=$(layer_of "$file")
  [[ $layers == *" $layer "* ]] || continue
  target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$hit")
  folder=$(layer_of "$target")
  # Only the layer folders are checked; other quoted includes (generated files) are local.
  [[ $layers == *" $folder "* ]] || continue
  ok=" $(allowed "$layer") "
  if [[ $ok != *" $folder "* ]]; then
    echo "--- $file includes $target: $layer may include only from: $(allowed "$layer")"
    fail=1
  fi
done < <(cd "$root" && for d in base tree playerdb league reports app site serve; do
           [ -d "$d" ] && grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$d" \
             --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc'
         done | sed "s#^#$root/#")
exit $fail
