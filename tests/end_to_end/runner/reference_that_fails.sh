#!/bin/sh
# Stands in for the reference program: its lookup failed with HOST_NOT_FOUND.
printf 'call gethostbyname\nh_errno 1\n'
