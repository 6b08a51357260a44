# Debian packages the build, the game and the tests need. Sourced by scripts/play, scripts/test,
# scripts/fuzz and scripts/soak.
QM_DEBIAN_PACKAGES=(
  cmake g++ make pkg-config
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libepoxy-dev
  libimgui-dev libstb-dev fonts-wqy-microhei
  libbullet-dev
  xvfb xauth libgl1-mesa-dri
)

# The fuzz programs: clang with its libFuzzer and sanitizer runtimes (scripts/fuzz only).
QM_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs what is missing (the given packages, or QM_DEBIAN_PACKAGES) when run as root;
# otherwise prints the line to run and fails.
qm_ensure_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -gt 0 ] || wanted=("${QM_DEBIAN_PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" || {
      apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    }
  else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
}

# QM_JOBS caps the build and test parallelism (default: every core).
qm_jobs() { echo "${QM_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }
