// sym1.h - the SYM-1: what the record and the machine file share.
//
//   0000-0FFF  RAM (0400-0FFF in three 1 KB banks that VIA 2 can protect)
//   8000-8FFF  monitor ROM          A000  VIA 0     A400  RIOT
//   A600-A67F  the RIOT's RAM       A800  VIA 1     AC00  VIA 2
//   B000-EFFF  ROMs                 F800-FFFF  monitor 8800-8FFF (vectors)
#pragma once

#include "emu/machine/riot6532.h"
#include "emu/machine/ttl74145.h"
#include "emu/machine/via6522.h"

class running_machine;

extern const riot6532_interface sym1_riot_interface;
extern const ttl74145_interface sym1_ttl74145_intf;
extern const via6522_interface sym1_via0;
extern const via6522_interface sym1_via1;
extern const via6522_interface sym1_via2;

void sym1_driver_init(running_machine *machine);
void sym1_machine_reset(running_machine *machine);
