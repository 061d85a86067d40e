# Shared by the robustness tests' scripts: the checks they make, each reporting through say, which
# marks the run failed (fail=1).

say() { echo "--- $*"; fail=1; }

# same FILE WANT LABEL: the file holds exactly the bytes of WANT.
same() {
  if [ ! -f "$1" ]; then say "$3: $1 is missing"; return; fi
  cmp -s "$1" "$2" || { say "$3: $1 differs"; diff -a "$2" "$1" | head -n 10; }
}

# status_is GOT WANT LABEL
status_is() { [ "$1" = "$2" ] || say "$3: exit status $1, expected $2"; }

# no_leftovers FOLDER LABEL: no temporary file of an output (a hidden one) stays behind.
no_leftovers() {
  local left
  left=$(find "$1" -name '.?*' | head -n 5)
  [ -z "$left" ] || say "$2: temporary files left: $left"
}
