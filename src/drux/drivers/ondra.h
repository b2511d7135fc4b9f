// ondra.h - the Tesla Ondra's switch state, set by the port 3 latch.
#pragma once

extern int ondra_rom_off;     // 1: RAM at 0000-3FFF, 0: the monitor ROMs
extern int ondra_io_on;       // 1: the keyboard window at E000-FFFF, 0: RAM
extern int ondra_video_on;    // 1: the picture is drawn
