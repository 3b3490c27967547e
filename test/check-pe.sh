#!/bin/bash
# Checks a Windows build of the program: a GUI-subsystem executable of the
# expected machine that imports nothing but system DLLs, so it runs from any
# folder with no DLL beside it.
# Usage: check-pe.sh path/to/dezivoz.exe x86|x64
set -u
exe=$1
case $2 in
  x86) want='PE32 executable (GUI) Intel 80386'; objdump=i686-w64-mingw32-objdump ;;
  x64) want='PE32+ executable (GUI) x86-64'; objdump=x86_64-w64-mingw32-objdump ;;
esac
status=0
file -b "$exe" | grep -qF "$want" || { echo "FAIL: $(file -b "$exe")"; status=1; }
system='^(KERNEL32|USER32|GDI32|SHELL32|COMCTL32|ole32|VERSION|msvcrt|ADVAPI32)\.dll$'
for dll in $("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p'); do
  echo "$dll" | grep -qiE "$system" || { echo "FAIL: needs $dll"; status=1; }
done
# The version resource names who made it, as the About box does.
python3 - "$exe" <<'EOF_PY' || status=1
import sys
data = open(sys.argv[1], "rb").read()
for key, value in (("CompanyName", "The Dezivoz developers"),
                   ("LegalCopyright", "Written by the Dezivoz developers, 2003")):
    if (key + "\0").encode("utf-16-le") not in data or \
       value.encode("utf-16-le") not in data:
        sys.exit("FAIL: no %s %r in the version resource" % (key, value))
EOF_PY
[ $status = 0 ] && echo "check-pe: $want, system DLLs only, version resource whole"
exit $status
