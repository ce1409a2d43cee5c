#!/usr/bin/env bash
# Writes the small picture files of the picture fixtures. Each is the 0xFD
# byte, three 16-bit little-endian words (segment, offset, length) and the
# bytes; most are damaged on purpose, the dot_*.pic ones light single pixels.
set -eu
cd "$(dirname "$0")"

word() { printf "\\x$(printf %02x $(($1 & 0xFF)))\\x$(printf %02x $(($1 >> 8)))"; }
header() { printf '\xFD'; word "$1"; word "$2"; word "$3"; }
zeros() { head -c "$1" /dev/zero; }

{ printf '\xFC'; word 0xB800; word 0; word 1; printf '\x80'; } >bad_magic.pic
{ header 0xB800 0 10; zeros 4; } >truncated.pic
header 0xB800 0 1 >header_only.pic
printf '\xFD\x00\xB8' >short_header.pic
: >empty.pic
{ header 0xB800 0x3FFF 2; zeros 2; } >past_end.pic
{ header 0xB800 0x4000 1; zeros 1; } >offset_outside.pic
{ header 0xA000 0 1; zeros 1; } >wrong_segment.pic
{ header 0xB800 0 0x5000; zeros 20480; } >too_long.pic

# Pixel row 11 (odd: 0x2000 + 5 * 80), byte 2: pixels 16 and 23.
{ header 0xB800 0x2192 1; printf '\x81'; } >dot_odd_row.pic
# Pixel row 12 (even: 6 * 80), byte 1: pixel 9.
{ header 0xB800 0x01E1 1; printf '\x40'; } >dot_even_row.pic
# Pixel row 196 (even: 98 * 80), byte 3: pixel 24; text row 25.
{ header 0xB800 0x1EA3 1; printf '\x80'; } >dot_last_row.pic
