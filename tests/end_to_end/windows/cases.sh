# The Windows executable under Wine, against the Linux cases' hosts file.
# Windows writes its lines in text mode, so they end in CR LF.
line_end=crlf
# shellcheck disable=SC1091
source "$cases/../every_system_cases.sh"
