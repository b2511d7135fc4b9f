// ap2stubs.cpp - stand-ins for the Apple ][ video and keyboard encoder
// until their own files land; removed with them.
#include "drux/drivers/apple2.h"

// Video and palette calls do nothing and the colours and floating bus read as 0, while the
// keyboard calls work on the ay3600_state they are given. Reading the key data leaves the strobe
// set; only ay3600_anykey_clear drops it.
void apple2_video_start_common(running_machine *, uint8_t *, uint32_t, uint32_t, int) {}
void apple2_video_start(running_machine *) {}
void apple2p_video_start(running_machine *) {}
void apple2e_video_start(running_machine *) {}
uint32_t apple2_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }
uint8_t apple2_floating_bus_value(running_machine *) { return 0; }
void apple2_palette_init(running_machine *) {}
int apple2_get_fgcolor(running_machine *) { return 0; }
int apple2_get_bgcolor(running_machine *) { return 0; }
void apple2_set_fgcolor(running_machine *, int) {}
void apple2_set_bgcolor(running_machine *, int) {}

void ay3600_init(running_machine *machine, ay3600_state *kbd) { kbd->machine = machine; }
// Bit 7 is the strobe over the key code: strobe 1 with keydata 0x41 reads 0xC1.
uint8_t ay3600_keydata_r(ay3600_state *kbd) { return uint8_t(kbd->strobe << 7 | kbd->keydata); }
uint8_t ay3600_anykey_clear(ay3600_state *kbd)
{
	kbd->strobe = 0;
	return uint8_t(kbd->anykey << 7 | kbd->keydata);
}
uint8_t ay3600_keymod_r(ay3600_state *kbd) { return kbd->keymod; }
