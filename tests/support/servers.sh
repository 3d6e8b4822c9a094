#!/usr/bin/env bash
# Throw-away IMAP, SMTP (Dovecot) and DAV (Radicale, or Xandikos) servers on loopback, under a CA of their own.
#
#   servers.sh start DIR [OPTION...]   prints KEY=value lines, also left in DIR/env
#   servers.sh stop DIR                a later start in the same DIR finds its data and ports again
#
#   --owner PID       stop by themselves when that process ends, however it ends
#   --only mail|dav   start one kind of server
#   --users "A B..."  the accounts (default: alice@test.invalid bob@test.invalid); the password is "secret"
#   --mdbox           store mail in mdbox, which stays quick with large folders, rather than Maildir
#   --separator C     the folder separator (default: /)
#   --any-recipient   accept mail for addresses that have no account
#   --xandikos        serve DAV with Xandikos, for the first user only, behind dav_proxy.py's TLS and Basic
#                     authentication; the proxy logs each request in DIR/dav-requests.log
#   --shared-layout   the users' folders under "INBOX." with the separator ".", other users' folders under "user.",
#                     and a public folder Spam at the top
#
# DIR must be short, for it holds sockets. Under root the servers run as "nobody", who must be able to reach it.
# shellcheck disable=SC2034  # The templates read the upper-case variables.
set -euo pipefail
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
self=$(realpath "$0")
templates=${self%.sh}
password=secret

die() {
  echo "servers.sh: $*" >&2
  exit 2
}

read_options() {
  owner='' only='' users=(alice@test.invalid bob@test.invalid)
  MAIL_LOCATION='maildir:~/Maildir' SEPARATOR=/ ANY_RECIPIENT='' dav_server=radicale layout=flat
  while (($#)); do
    case $1 in
      --owner) owner=$2 && shift ;;
      --only) only=$2 && shift ;;
      --users) read -ra users <<<"$2" && shift ;;
      --mdbox) MAIL_LOCATION='mdbox:~/mdbox' ;;
      --separator) SEPARATOR=$2 && shift ;;
      --any-recipient) ANY_RECIPIENT=allow_all_users=yes ;;
      --xandikos) dav_server=xandikos ;;
      --shared-layout) layout=shared SEPARATOR=. ;;
      *) die "unknown option $1" ;;
    esac
    shift
  done
  [[ $only =~ ^(mail|dav|)$ ]] || die "--only takes mail or dav"
}

# Dovecot refuses to run its login and mail processes as root.
choose_user() {
  if ((EUID == 0)); then
    RUN_USER=nobody RUN_GROUP=nogroup
    as_run_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env "HOME=$DIR")
  else
    RUN_USER=$(id -un) RUN_GROUP=$(id -gn)
    as_run_user=()
  fi
}

make_certificates() {
  [[ ! -f cert.pem ]] || return 0
  local new_key=(-newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 30)
  openssl req -x509 "${new_key[@]}" -keyout ca.key -out ca.pem -subj "/CN=Test CA" \
    -addext keyUsage=critical,keyCertSign 2>>openssl.log
  openssl req -x509 "${new_key[@]}" -keyout key.pem -out cert.pem -subj /CN=localhost -CA ca.pem -CAkey ca.key \
    -addext basicConstraints=CA:FALSE -addext extendedKeyUsage=serverAuth \
    -addext subjectAltName=DNS:localhost,IP:127.0.0.1 2>>openssl.log
}

choose_ports() {
  [[ -f ports ]] || python3 -S "$templates/reserve_ports.py" 9 >ports
  read -r IMAP_TLS_PORT IMAP_STARTTLS_PORT IMAP_BASIC_TLS_PORT IMAP_BASIC_STARTTLS_PORT \
    SMTP_TLS_PORT SMTP_STARTTLS_PORT RELAY_PORT DAV_PORT DAV_BACKEND_PORT <ports
}

# Prints the named templates with each @NAME@ replaced by the variable NAME.
render() {
  local text name
  text=$(cd "$templates" && cat "$@")
  while [[ $text =~ @([A-Z_]+)@ ]]; do
    name=${BASH_REMATCH[1]}
    text=${text//"@$name@"/"${!name}"}
  done
  printf '%s\n' "$text"
}

write_configuration() {
  rm -rf ./*.log env full/run basic/run
  mkdir -p full basic sent dav xandikos
  touch full.log basic.log # Dovecot opens them again, as the user it runs as.
  printf "%s:$password\n" "${users[@]}" >htpasswd
  printf "%s:{PLAIN}$password\n" "${users[@]}" >passwd
  INSTANCE=full TLS_PORT=$IMAP_TLS_PORT STARTTLS_PORT=$IMAP_STARTTLS_PORT \
    render dovecot.conf "dovecot-layout-$layout.conf" dovecot-full.conf >full.conf
  INSTANCE=basic TLS_PORT=$IMAP_BASIC_TLS_PORT STARTTLS_PORT=$IMAP_BASIC_STARTTLS_PORT \
    render dovecot.conf "dovecot-layout-$layout.conf" dovecot-basic.conf >basic.conf
  [[ $layout != shared ]] || make_public_folders
  render radicale.conf >dav.conf
  cp "$templates/radicale-rights.conf" "$templates/relay.py" "$templates/dav_proxy.py" .
}

# Maildir++ keeps a folder in a directory named for it after a dot; the ACL file lets every user list, read and file.
make_public_folders() {
  local instance
  for instance in full basic; do
    mkdir -p "$instance/public/.Spam/"{cur,new,tmp}
    echo 'anyone lrwstipe' >"$instance/public/.Spam/dovecot-acl"
  done
}

# Starts a process as the leader of its own group, which is what stop ends.
launch() {
  local name=$1
  shift
  setsid "$@" </dev/null >>"$name.log" 2>&1 &
  echo $! >"$name.pid"
  disown
}

# False for a zombie and for a process id that something else has since been given.
is_ours() { grep -qaF "$DIR/" "/proc/$1/cmdline" 2>/dev/null; }

wait_for_port() {
  local deadline=$((SECONDS + 60))
  until (: <>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; do
    if ((SECONDS > deadline)) || grep -qsE 'Fatal|CRITICAL|Permission denied|Address already' ./*.log; then return 1; fi
    sleep 0.05
  done
}

print_environment() {
  local name
  echo "CA_FILE=$DIR/ca.pem"
  for name in IMAP_{,BASIC_}{TLS,STARTTLS}_PORT SMTP_{TLS,STARTTLS}_PORT RELAY_PORT DAV_PORT; do
    echo "$name=${!name}"
  done
  echo "MAIL_USER=${users[0]}"
  echo "MAIL_USER2=${users[1]:-}"
  echo "MAIL_PASSWORD=$password"
  echo "MAIL_HOME=$DIR/full/home"
  echo "SENT_DIR=$DIR/sent"
  echo "DAV_ROOT=$DIR/dav/collection-root"
  echo "DAV_LOG=$DIR/dav-requests.log"
}

start() {
  read_options "$@"
  ((${#DIR} <= 70)) || die "$DIR is too long for the path of a socket"
  if compgen -G "$DIR/*.pid" >/dev/null; then die "already started in $DIR"; fi
  mkdir -p "$DIR"
  cd "$DIR"
  trap 'tail -n 5 "$DIR"/*.log >&2; stop' EXIT
  choose_user
  choose_ports
  make_certificates
  write_configuration
  ((EUID != 0)) || chown -R "$RUN_USER:$RUN_GROUP" .

  local ports=() port
  [[ -z $owner ]] || launch watchdog "$self" stop-after "$DIR/" "$owner"
  if [[ $only != mail && $dav_server == radicale ]]; then
    launch radicale "${as_run_user[@]}" python3 /usr/bin/radicale --config "$DIR/dav.conf"
    ports+=("$DAV_PORT")
  elif [[ $only != mail ]]; then
    launch xandikos "${as_run_user[@]}" python3 /usr/bin/xandikos --directory "$DIR/xandikos" --defaults \
      --current-user-principal "/${users[0]}/" --listen-address 127.0.0.1 --port "$DAV_BACKEND_PORT"
    launch dav-proxy "${as_run_user[@]}" python3 -S "$DIR/dav_proxy.py" "$DAV_PORT" "$DAV_BACKEND_PORT" "$DIR"
    ports+=("$DAV_PORT" "$DAV_BACKEND_PORT")
  fi
  if [[ $only != dav ]]; then
    launch full "${as_run_user[@]}" dovecot -F -c "$DIR/full.conf"
    launch basic "${as_run_user[@]}" dovecot -F -c "$DIR/basic.conf"
    launch relay "${as_run_user[@]}" python3 -S "$DIR/relay.py" "$RELAY_PORT" "$DIR"
    ports+=("$IMAP_STARTTLS_PORT" "$SMTP_STARTTLS_PORT" "$IMAP_BASIC_STARTTLS_PORT" "$RELAY_PORT")
  fi
  for port in "${ports[@]}"; do wait_for_port "$port"; done
  trap - EXIT
  print_environment | tee env
}

# Nothing here deserves a graceful end, and Dovecot's takes a second.
stop() {
  local leaders pid
  mapfile -t leaders < <(cat "$DIR"/*.pid 2>/dev/null)
  for pid in "${leaders[@]}"; do
    if ((pid != $$)) && is_ours "$pid"; then kill -KILL -- "-$pid" 2>/dev/null || true; fi
  done
  for pid in "${leaders[@]}"; do
    while ((pid != $$)) && is_ours "$pid"; do sleep 0.01; done
  done
  rm -f "$DIR"/*.pid
}

# Drops the user's IMAP connections, as a failing link would, while the server goes on.
kick() {
  doveadm -c "$DIR/full.conf" kick "$1" >/dev/null
}

(($# >= 2)) || die "usage: servers.sh start DIR [OPTION...] | stop DIR | kick DIR USER"
DIR=$(realpath -m "$2")
case $1 in
  start) start "${@:3}" ;;
  stop) stop ;;
  kick) kick "$3" ;;
  stop-after)
    while grep -qs '^State:[[:space:]]*[^Z[:space:]]' "/proc/$3/status"; do sleep 0.5; done
    stop
    ;;
  *) die "unknown action $1" ;;
esac
