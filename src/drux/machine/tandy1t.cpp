// tandy1t.cpp - the Tandy 1000 system registers: PIO ports, speed switch,
// the 0x378-0x37F latches, the bit-serial EEPROM and the 1000RL's bank.
#include "drux/machine/tandy1t.h"

#include "drux/drivers/pc.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/fileio.h"
#include "emu/machine/pit8253.h"
#include "emu/state.h"

#include <cstring>

namespace {

// EEPROM protocol states: 0-2 the start sequence, 3-10 the command bits,
// 100-116 a read shifting out, 200-215 a write shifting in.
enum
{
	EEPROM_IDLE = 0,
	EEPROM_COMMAND = 3,
	EEPROM_COMMAND_LAST = 10,
	EEPROM_READ = 100,
	EEPROM_READ_LAST = 116,
	EEPROM_WRITE = 200,
	EEPROM_WRITE_LAST = 215
};

const int kEepromWords = 64;

struct tandy_state
{
	running_machine *owner;   // the machine the record was cleared for
	uint8_t  bank;
	bool     rom_banked;       // the 1000 RL's ROM bank at 0xE0000 is mapped
	uint8_t  port61;
	uint8_t  p37x[8];
	uint32_t eeprom_state;
	uint32_t eeprom_clock;     // bit 2 of the last 0x37C write
	uint8_t  eeprom_command;
	uint16_t eeprom_data;
	uint16_t eeprom_image[kEepromWords];
};

tandy_state tandy;

void tandy_exit(running_machine *)
{
	tandy.owner = nullptr;
}

// The record, cleared for a machine it was not cleared for; the machine's
// exit lets the next one, at whatever address, start from zeros too.
tandy_state &tandy_of(running_machine *machine)
{
	if (tandy.owner != machine)
	{
		tandy = tandy_state{};
		tandy.owner = machine;
		if (machine_get_phase(machine) == MACHINE_PHASE_INIT)
			add_exit_callback(machine, tandy_exit);
	}
	return tandy;
}

running_device *maincpu(running_machine *machine)
{
	running_device *cpu = pc_get_state(machine)->maincpu;
	return cpu != nullptr ? cpu : machine->firstcpu;
}

unsigned cpu_pc(running_machine *machine)
{
	return unsigned(device_get_info_int(maincpu(machine), CPUINFO_REGISTER + REG_GENPC));
}

void set_rom_bank(running_machine *machine, uint8_t bank)
{
	if (uint8_t *rom = memory_region_base(machine, "maincpu"))
		if (memory_region_size(machine, "maincpu") >= uint32_t(bank & 7) * 0x10000 + 0x10000)
			memory_set_bankptr(machine, "bank11", rom + (bank & 7) * 0x10000);
}

// Only the machines that map the ROM bank (the 1000 RL) have one to set.
void bank_postload(running_machine *machine, void *)
{
	if (tandy.rom_banked)
		set_rom_bank(machine, tandy.bank);
}

// One rising edge of the EEPROM clock with data d.
void eeprom_edge(tandy_state &t, uint8_t d)
{
	const uint32_t s = t.eeprom_state;
	if (s == 0)
	{
		if ((d & 3) == 0)
			t.eeprom_state = 1;
	}
	else if (s == 1)
	{
		if ((d & 3) == 2)
			t.eeprom_state = 2;
	}
	else if (s == 2)
	{
		if ((d & 3) == 3)
			t.eeprom_state = EEPROM_COMMAND;
	}
	else if (s == EEPROM_COMMAND)
	{
		t.eeprom_command = d & 1;
		t.eeprom_state++;
	}
	else if (s < EEPROM_COMMAND_LAST)
	{
		t.eeprom_command = uint8_t(t.eeprom_command * 2 + (d & 1));
		t.eeprom_state++;
	}
	else if (s == EEPROM_COMMAND_LAST)
	{
		t.eeprom_command = uint8_t(t.eeprom_command * 2 + (d & 1));
		logerror("!!!tandy1000 eeprom %.2x\n", unsigned(t.eeprom_command));
		switch (t.eeprom_command & 0xc0)
		{
		case 0x80:
			t.eeprom_data = t.eeprom_image[t.eeprom_command & 0x3f];
			logerror("!!!tandy1000 eeprom read %.2x,%.4x\n", unsigned(t.eeprom_command), unsigned(t.eeprom_data));
			t.eeprom_state = EEPROM_READ;
			break;
		case 0x40: t.eeprom_state = EEPROM_WRITE; break;
		default: t.eeprom_state = EEPROM_IDLE; break;
		}
	}
	else if (s == EEPROM_READ)
		t.eeprom_state++;
	else if (s > EEPROM_READ && s <= EEPROM_READ_LAST)
	{
		t.eeprom_data = uint16_t(t.eeprom_data << 1);
		t.eeprom_state = s == EEPROM_READ_LAST ? EEPROM_IDLE : s + 1;
	}
	else if (s >= EEPROM_WRITE && s <= EEPROM_WRITE_LAST)
	{
		t.eeprom_data = uint16_t(t.eeprom_data * 2 + (d & 1));
		if (s == EEPROM_WRITE_LAST)
		{
			logerror("tandy1000 %.2x %.4x written\n", unsigned(t.eeprom_command), unsigned(t.eeprom_data));
			t.eeprom_image[t.eeprom_command & 0x3f] = t.eeprom_data;
			t.eeprom_state = EEPROM_IDLE;
		}
		else
			t.eeprom_state++;
	}
}

// A loaded EEPROM step is one of the protocol's: the start sequence and the
// command bits, the read or the write of a word.
void eeprom_check(running_machine *machine, void *)
{
	const uint32_t s = tandy.eeprom_state;
	if (s > EEPROM_COMMAND_LAST && !(s >= EEPROM_READ && s <= EEPROM_READ_LAST) &&
	    !(s >= EEPROM_WRITE && s <= EEPROM_WRITE_LAST))
		state_refuse(machine, "the tandy1000's EEPROM step");
}

void save(running_machine *machine, const char *name, void *data, uint32_t size, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
}

} // namespace

void tandy1000_clear(running_machine *machine)
{
	tandy.owner = nullptr;
	tandy_of(machine);
}

void tandy1000_init(running_machine *machine)
{
	tandy1000_clear(machine);
#define TANDY_SAVE(field) save(machine, "tandy." #field, &tandy.field, sizeof tandy.field)
	TANDY_SAVE(bank);
	TANDY_SAVE(port61);
	save(machine, "tandy.p37x", tandy.p37x, 1, sizeof tandy.p37x);
	TANDY_SAVE(eeprom_state);
	TANDY_SAVE(eeprom_clock);
	TANDY_SAVE(eeprom_command);
	TANDY_SAVE(eeprom_data);
	save(machine, "tandy.eeprom_image", tandy.eeprom_image, 2, kEepromWords);
#undef TANDY_SAVE
	state_register_check_callback(machine, eeprom_check, nullptr);
	state_register_postload_callback(machine, bank_postload, nullptr);
}

/* ----- PIO ports 0x60-0x63 ----- */

void tandy1000_pio_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
	case 1:
	{
		tandy_of(machine).port61 = data;
		running_device *pit = pc_get_state(machine)->pit8253;
		if (pit != nullptr)
			pit8253_gate2_w(pit, data & 1);
		pc_speaker_set_data(machine, data & 2);
		pc_keyb_set_clock(data & 0x40);
		if (data & 0x80)
			pc_keyb_clear();
		break;
	}
	case 2: cpu_change_clock_scale(maincpu(machine), (data & 0x08) ? 1.0 : 0.59625); break;
	default: break;
	}
}

uint8_t tandy1000_pio_r(address_space *space, offs_t offset)
{
	const tandy_state &t = tandy_of(space->machine);
	switch (offset)
	{
	case 0: return uint8_t(pc_keyb_data_r());
	case 1: return t.port61;
	case 2:
	{
		const bool reading = t.eeprom_state >= EEPROM_READ && t.eeprom_state < EEPROM_WRITE;
		return (reading && !(t.eeprom_data & 0x8000)) ? 0xef : 0xff;
	}
	default: return 0xff;
	}
}

/* ----- latches 0x378-0x37F and the EEPROM ----- */

uint8_t pc_t1t_p37x_r(address_space *space, offs_t offset)
{
	return tandy_of(space->machine).p37x[offset & 7];
}

void pc_t1t_p37x_w(address_space *space, offs_t offset, uint8_t data)
{
	tandy_state &t = tandy_of(space->machine);
	offset &= 7;
	t.p37x[offset] = data;
	if (offset != 4)
	{
		logerror("T1T_p37x_w %.5x #%d $%02x\n", cpu_pc(space->machine), int(offset), unsigned(data));
		return;
	}
	if (t.eeprom_clock == 0 && (data & 4))
		eeprom_edge(t, data);
	t.eeprom_clock = data & 4;
}

/* ----- 1000RL bank register 0xFFEA ----- */

uint16_t tandy1000_bank_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	uint16_t data = 0;
	for (int lane = 0; lane < 2; lane++)
	{
		if (!(mem_mask & (0xff << (8 * lane))))
			continue;
		const offs_t reg = offset * 2 + offs_t(lane);
		logerror("%s: tandy1000_bank_r: offset = %x\n", describe_executing_cpu(machine), unsigned(reg));
		data |= uint16_t((reg == 0 ? tandy_of(machine).bank : 0xff) << (8 * lane));
	}
	return data;
}

void tandy1000_bank_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	for (int lane = 0; lane < 2; lane++)
	{
		if (!(mem_mask & (0xff << (8 * lane))))
			continue;
		const offs_t reg = offset * 2 + offs_t(lane);
		const uint8_t byte = uint8_t(data >> (8 * lane));
		logerror("%s: tandy1000_bank_w: offset = %x, data = %02x\n", describe_executing_cpu(machine), unsigned(reg),
		         unsigned(byte));
		if (reg == 0)
		{
			tandy_of(machine).bank = byte;
			set_rom_bank(machine, byte);
		}
	}
}

void tandy1000rl_machine_reset(running_machine *machine)
{
	pc_machine_reset(machine);
	tandy_of(machine).bank = 6;
	tandy.rom_banked = true;
	set_rom_bank(machine, 6);
}

/* ----- the EEPROM's NVRAM file ----- */

// A file short of the 128 bytes is refused (the image keeps its words); a
// longer one is read no further than the image.
void tandy1000_nvram_handler(running_machine *machine, voxa_file *file, int read_or_write)
{
	tandy_state &t = tandy_of(machine);
	if (file == nullptr)
		return;
	uint8_t bytes[kEepromWords * 2];
	if (read_or_write)
	{
		for (int i = 0; i < kEepromWords; i++)
		{
			bytes[2 * i] = uint8_t(t.eeprom_image[i]);
			bytes[2 * i + 1] = uint8_t(t.eeprom_image[i] >> 8);
		}
		voxa_file_write(file, bytes, sizeof bytes);
		return;
	}
	const uint32_t got = voxa_file_read(file, bytes, sizeof bytes);
	if (got != sizeof bytes)
	{
		logerror("tandy1000: the EEPROM file holds %u of its 128 bytes: not loaded\n", unsigned(got));
		return;
	}
	for (int i = 0; i < kEepromWords; i++)
		t.eeprom_image[i] = uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}
