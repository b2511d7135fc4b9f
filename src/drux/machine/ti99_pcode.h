// ti99_pcode.h - the P-code card at CRU base 0x1F00: a 4 KiB DSR ROM, a
// 4 KiB window on two ROM banks (CRU 0x1F80) and its own 64 KiB GROM space
// behind ports in the DSR window (data 0x5BFC, address read 0x5BFE,
// address write 0x5FFE), all in region "dsr" from 0xAC800.
#pragma once

struct running_machine;

// Console reset with the card enabled.
void pcode_reset(running_machine *machine);
