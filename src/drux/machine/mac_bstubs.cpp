// mac_bstubs.cpp - placeholders for the ADB, Mac II video, ASC and 5380
// entry points until their files arrive; removed then.
#include "drux/drivers/mac.h"
#include "drux/machine/ncr5380.h"

// Gives the machine driver linkable entry points that do no device work. Reads return zero, apart
// from one fixed ID value, and writes drop their data, so nothing written can be read back. Only
// the ADB reset touches shared state, reached through the running machine.
int mac_adb_cb2_r(running_device *) { return 0; }
void mac_adb_cb2_w(running_device *, int) {}
// The macro names the parameters, so the casts mark them as unused. The timer is not rearmed here.
TIMER_CALLBACK(mac_adb_tick) { (void)machine; (void)ptr; (void)param; }
void mac_adb_portb_w(running_machine *, uint8_t) {}
void mac_adb_vblank(running_machine *) {}
void mac_adb_reset(running_machine *machine)
{
	mac_state *state = mac_get_state(machine);
	// Port B bits 4-5 give 0 to 3, so 4 matches no line state and the first write compared against
	// it counts as a change.
	state->adb.state = mac_adb_is_via(state->mac_model) ? 4 : 0;
	// Bus addresses are 0 to 15, so -1 means no device has been addressed yet.
	state->adb.last_talk = -1;
}

void cb264_video_start(running_machine *) {}
uint32_t cb264_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }
void cb264_vblank(running_device *) {}
uint32_t mac_cb264_r(address_space *, offs_t, uint32_t) { return 0; }
void mac_cb264_w(address_space *, offs_t, uint32_t, uint32_t) {}
void mac_cb264_ramdac_w(address_space *, offs_t, uint32_t, uint32_t) {}
void mac_v8_video_start(running_machine *) {}
void sonora_video_start(running_machine *) {}
uint32_t rbv_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }
uint16_t mac_rbv_r(address_space *, offs_t, uint16_t) { return 0; }
void mac_rbv_w(address_space *, offs_t, uint16_t, uint16_t) {}
void rbv_ramdac_w(address_space *, offs_t, uint32_t, uint32_t) {}
uint16_t mac_v8_r(address_space *, offs_t, uint16_t) { return 0; }
void mac_v8_w(address_space *, offs_t, uint16_t, uint16_t) {}
void mac_v8_ramdac_w(address_space *, offs_t, uint32_t, uint32_t) {}
uint16_t mac_sonora_r(address_space *, offs_t, uint16_t) { return 0; }
void mac_sonora_w(address_space *, offs_t, uint16_t, uint16_t) {}
void mac_sonora_ramdac_w(address_space *, offs_t, uint32_t, uint32_t) {}
// The same ID comes back whatever the offset or mask.
uint32_t mac_lc3_id(address_space *, offs_t, uint32_t) { return 0xa55a0001; }

uint8_t mac_asc_r(address_space *, offs_t) { return 0; }
void mac_asc_w(address_space *, offs_t, uint8_t) {}
void mac_asc_start(running_machine *) {}

void ncr5380_init(running_machine *, const NCR5380interface *) {}
void ncr5380_exit(const NCR5380interface *) {}
// Every register reads zero, so a loop waiting here for a set bit would not end.
uint8_t ncr5380_r(address_space *, offs_t) { return 0; }
void ncr5380_w(address_space *, offs_t, uint8_t) {}
