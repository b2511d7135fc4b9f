// msx_pending.cpp - stand-ins for the cartridge, disk and tape parts of the
// MSX until they land: every such slot type fails its init, cartridges do
// not load, the tape knows WAV only.
#include "drux/drivers/msx.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"
#include "emu/memory.h"

namespace {

// A non-zero return makes msx_memory_init skip the layout entry before it fills all_state, so
// those positions stay null and msx_page_map treats them as empty slots. The state itself is left
// untouched, its type field included.
int pending_init(running_machine *machine, slot_state *, int, uint8_t *, int)
{
	(void)machine;
	logerror("msx: slot type not built yet\n");
	return 1;
}
void pending_reset(running_machine *, slot_state *) {}
// A 16 KB page covers two 8 KB windows, numbered from 1: page 2 sets windows 5 and 6. Both can
// point at the start of the empty page because its bytes are all 0xff.
void pending_map(running_machine *machine, slot_state *, int page)
{
	msx_cpu_setbank(machine, 2 * page + 1, msx_empty_page(machine));
	msx_cpu_setbank(machine, 2 * page + 2, msx_empty_page(machine));
}

} // namespace

// MEMKIND_NONE makes page_write drop the data, so the null write routine is not called.
#define PENDING_TYPE(var, num, name) \
	const msx_slot_type_info var = { num, MEMKIND_NONE, name, pending_init, pending_reset, pending_map, nullptr, nullptr, nullptr };

// Each number has to equal the type's index in msx_slot_list, which msx_memory_init compares at
// start-up.
PENDING_TYPE(msx_slot_msxdos2_type, SLOT_MSXDOS2, "SLOT_MSXDOS2")
PENDING_TYPE(msx_slot_konami_scc_type, SLOT_KONAMI_SCC, "SLOT_KONAMI_SCC")
PENDING_TYPE(msx_slot_konami_type, SLOT_KONAMI, "SLOT_KONAMI")
PENDING_TYPE(msx_slot_ascii8_type, SLOT_ASCII8, "SLOT_ASCII8")
PENDING_TYPE(msx_slot_ascii16_type, SLOT_ASCII16, "SLOT_ASCII16")
PENDING_TYPE(msx_slot_gamemaster2_type, SLOT_GAMEMASTER2, "SLOT_GAMEMASTER2")
PENDING_TYPE(msx_slot_ascii8_sram_type, SLOT_ASCII8_SRAM, "SLOT_ASCII8_SRAM")
PENDING_TYPE(msx_slot_ascii16_sram_type, SLOT_ASCII16_SRAM, "SLOT_ASCII16_SRAM")
PENDING_TYPE(msx_slot_rtype_type, SLOT_RTYPE, "SLOT_RTYPE")
PENDING_TYPE(msx_slot_majutsushi_type, SLOT_MAJUTSUSHI, "SLOT_MAJUTSUSHI")
PENDING_TYPE(msx_slot_fmpac_type, SLOT_FMPAC, "SLOT_FMPAC")
PENDING_TYPE(msx_slot_superloadrunner_type, SLOT_SUPERLOADRUNNER, "SLOT_SUPERLOADRUNNER")
PENDING_TYPE(msx_slot_synthesizer_type, SLOT_SYNTHESIZER, "SLOT_SYNTHESIZER")
PENDING_TYPE(msx_slot_cross_blaim_type, SLOT_CROSS_BLAIM, "SLOT_CROSS_BLAIM")
PENDING_TYPE(msx_slot_disk_rom_type, SLOT_DISK_ROM, "SLOT_DISK_ROM")
PENDING_TYPE(msx_slot_korean_80in1_type, SLOT_KOREAN_80IN1, "SLOT_KOREAN_80IN1")
PENDING_TYPE(msx_slot_korean_126in1_type, SLOT_KOREAN_126IN1, "SLOT_KOREAN_126IN1")
PENDING_TYPE(msx_slot_korean_90in1_type, SLOT_KOREAN_90IN1, "SLOT_KOREAN_90IN1")
PENDING_TYPE(msx_slot_soundcartridge_type, SLOT_SOUNDCARTRIDGE, "SLOT_SOUNDCARTRIDGE")
PENDING_TYPE(msx_slot_disk_rom2_type, SLOT_DISK_ROM2, "SLOT_DISK_ROM2")

int msx_cart_load(running_device *) { return 1; }
// Nothing to undo here, as msx_cart_load returns 1 without creating or inserting a state.
void msx_cart_unload(running_device *) {}
void msx_90in1_w(address_space *, offs_t, uint8_t) {}
void msx_fmpac_w(address_space *, offs_t, uint8_t) {}
int msx_fdc_dden_r(running_device *) { return 0; }
void msx_fdc_intrq_w(running_device *, int) {}
void msx_fdc_drq_w(running_device *, int) {}

// The null entry ends the list, so further formats go before it.
const cassette_format *const msx_cassette_formats[] = { &wavfile_format, nullptr };
