# Sourced by the CI scripts: ci_install_missing " pkg1 pkg2" installs the
# packages named with apt-get when run as root; otherwise it prints the
# command to run and exits. An empty list does nothing.
ci_install_missing() {
  local need=$1
  [ -n "$need" ] || return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$need"
    DEBIAN_FRONTEND=noninteractive apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $need
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install$need"
    exit 1
  fi
}
