# Sourced by the window checks: a scratch folder, a virtual X display when there is no
# real one, and software GL. Defines $out and run COMMAND... (runs it on a display).
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The display stack (D-Bus, the GL driver) keeps allocations for the life of the process;
# in sanitizer builds they are not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Software GL is enough; force it so a headless machine never looks for a GPU.
export LIBGL_ALWAYS_SOFTWARE=1
export QUILLMOTH_SETTINGS_DIR="$out/settings"

run() {
    if [ -n "${DISPLAY:-}" ] && [ -z "${QM_FORCE_XVFB:-}" ]; then
        "$@"
    else
        command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (install xvfb and xauth)"; exit 1; }
        xvfb-run -a -s "-screen 0 1280x720x24" "$@"
    fi
}
