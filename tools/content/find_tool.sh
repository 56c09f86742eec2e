# Sourced by the content scripts: find_tool NAME CALLER sets `tool` to the first built NAME under build/
# (any preset), building it with the debug preset when there is none. `root` is the repository.
find_tool() {
    local name="$1" caller="$2" candidate
    for candidate in "$root"/build/*/tools/"$name"/"$name"; do
        [ -x "$candidate" ] && tool="$candidate" && return
    done
    echo "$caller: building $name (preset debug)"
    cmake --preset debug >/dev/null
    cmake --build --preset debug --target "$name" >/dev/null
    tool="$root/build/debug/tools/$name/$name"
}
