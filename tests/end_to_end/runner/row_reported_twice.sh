# shellcheck shell=bash
# One row, in a function the table calls twice.
twice()
{
    check_failed_lookup first "gethostbyname failed: 1001" one.test
}
twice
twice
