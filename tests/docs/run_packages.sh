# The packages the README's Installing section names are the ones scripts/run installs (the run
# set of scripts/bootstrap), and the test set holds every one of them.
set -euo pipefail
root=${1:?usage: run_packages.sh SOURCE_DIR}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The README's apt-get install line of the source install and its continuation lines.
readme=$(sed -n '/^## Linux/,/^## Windows/p' "$root/README.md" |
  sed -n '/^apt-get install -y cmake/,/[^\\]$/p' | sed 's/apt-get install -y//; s/\\$//' |
  tr -s ' ' '\n' | grep . | sort)
[[ -n $readme ]] || fail "no apt-get install line in the README's Linux part"
run=$("$root/scripts/bootstrap" run --list | sort)
[[ $readme == "$run" ]] ||
  fail "the README and scripts/run name different packages: $(diff <(echo "$readme") <(echo "$run") | grep '^[<>]' | tr '\n' ' ')"

missing=$(comm -23 <(echo "$run") <("$root/scripts/bootstrap" test --list | sort -u))
[[ -z $missing ]] || fail "the test set lacks run packages: $missing"
