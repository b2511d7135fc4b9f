// smc92x4.cpp - the SMC92x4 disk controller.
#include "smc92x4.h"

#include "drux/devices/flopdrv.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Emulates the controller behind two ports: even offsets reach a register file through a pointer
// that moves on by itself, odd ones take commands and return the interrupt status. A command does
// its disk and DMA work at once through the host's callbacks, and finish then stores the result
// and arms a timer. When the timer fires, the interrupt becomes pending and the line rises;
// reading the status drops it. Transfers need an earlier drive select, and take cylinder, head,
// sector, count and DMA address from the shared registers.
enum
{
	// The order gives the register numbers, 0 to 11. The interrupt status sits at 11, one past the
	// data register where the pointer stops advancing.
	REG_DMA7_0 = 0, REG_DMA15_8, REG_DMA23_16, REG_SECTOR, REG_HEAD, REG_CYLINDER, REG_COUNT, REG_RETRY,
	REG_MODE, REG_TERM, REG_DATA, INT_STATUS_REGISTER
};
// Results share slots with what the host wrote: finish stores the chip status over the mode
// register and the drive status over REG_TERM.
constexpr int REG_CHIP_STATUS = REG_MODE;
constexpr int REG_DRIVE_STATUS = REG_TERM;

constexpr uint8_t ST_INTPEND = 0x80;
constexpr uint8_t ST_DONE = 0x20;
constexpr uint8_t ST_ERROR = 0x10;

constexpr uint8_t CS_NOT_FOUND = 0x01;
constexpr uint8_t CS_NO_DRIVE = 0x02;
constexpr uint8_t CS_WRITE_PROTECTED = 0x04;

// The largest sector find_floppy_sector can report, 128 << 3.
constexpr int MAX_SECTOR = 1024;
constexpr int MAX_TRACK = smc92x4_track_length(64);
// Ends a hard disk seek whose IDs never show the wanted cylinder. It is enough to cross all 2048
// cylinders the registers can name.
constexpr int MAX_STEPS = 2048;

// A command's time with realistic timing (one revolution of a hard disk
// at 3,600 rpm).
constexpr attoseconds_t REALISTIC_DELAY = ATTOSECONDS_PER_SECOND / 60;

struct smc92x4_state
{
	devcb_resolved_write_line out_intrq;
	devcb_resolved_write_line out_dip;
	const smc92x4_interface * intf;
	// Index for the register port, 0 to 15, set by commands 0x40-0x4f without raising an
	// interrupt.
	int                       register_pointer;
	// Sixteen entries, so that any four-bit pointer value is a valid index.
	uint8_t                   registers[16];
	int                       use_real_timing;
	bool                      floppy_selected;   // the last drive select named a floppy
	// Cleared by reset and by command 0x01; commands that need a drive then end with CS_NO_DRIVE.
	bool                      drive_selected;
	emu_timer *               timer;
	uint8_t                   buffer[MAX_SECTOR];
	uint8_t                   track[MAX_TRACK];
};

smc92x4_state *get_token(running_device *device)
{
	return static_cast<smc92x4_state *>(device->token);
}

// Runs when the delay is over. The pending bit is set before the line rises, so an interrupt
// handler that reads the status straight away finds it.
void smc92x4_complete_cb(running_machine *, void *ptr, int32_t)
{
	smc92x4_state *hdc = get_token(static_cast<running_device *>(ptr));
	hdc->registers[INT_STATUS_REGISTER] |= ST_INTPEND;
	if (hdc->out_intrq.write != nullptr)
		devcb_call_write_line(&hdc->out_intrq, 1);
}

void smc92x4_start(running_device *device)
{
	smc92x4_state *hdc = get_token(device);
	hdc->intf = static_cast<const smc92x4_interface *>(device->baseconfig->static_config);
	// Without a configuration neither output line is resolved, and command does no disk work.
	if (hdc->intf != nullptr)
	{
		devcb_resolve_write_line(&hdc->out_intrq, &hdc->intf->out_intrq_func, device);
		devcb_resolve_write_line(&hdc->out_dip, &hdc->intf->out_dip_func, device);
	}
	hdc->use_real_timing = 1;
	hdc->timer = timer_alloc(device->machine, smc92x4_complete_cb, device, __FILE__, __LINE__, "smc92x4_complete_cb");
}

// Completes an operation after the controller's delay.
void smc92x4_delayed(running_device *device)
{
	smc92x4_state *hdc = get_token(device);
	// Both settings go through the timer, 1/60 second or one microsecond, so the interrupt arrives
	// after the command write has returned and not inside it.
	if (hdc->use_real_timing)
		timer_arm_once(hdc->timer, attotime_make(0, REALISTIC_DELAY), 0);
	else
	{
		timer_arm_once(hdc->timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000), 0);
		logerror("smc92x4 info: Disk access without delays\n");
	}
}

void set_dip(smc92x4_state *hdc, int state)
{
	if (hdc->out_dip.write != nullptr)
		devcb_call_write_line(&hdc->out_dip, state);
}

// Sends a byte to the host's latches: selector 1 carries DMA address bytes, selector 2 the drive
// select.
void aux_out(running_device *device, int selector, uint8_t data)
{
	smc92x4_state *hdc = get_token(device);
	if (hdc->intf != nullptr && hdc->intf->auxbus_out != nullptr)
		hdc->intf->auxbus_out(device, selector, data);
}

// Null means either that a hard disk is selected or that no floppy drive is there. After a
// successful seek_to only the first is left, which is why the transfer code can take null to mean
// hard disk.
running_device *floppy(running_device *device)
{
	smc92x4_state *hdc = get_token(device);
	if (!hdc->floppy_selected || hdc->intf == nullptr || hdc->intf->current_floppy == nullptr)
		return nullptr;
	return hdc->intf->current_floppy(device);
}

// Bits 4 to 6 of the head register are cylinder bits 8 to 10: head register 0x23 with cylinder
// register 0x45 gives cylinder 0x245, or 581, and head 3.
int desired_cylinder(const smc92x4_state *hdc)
{
	return hdc->registers[REG_CYLINDER] | ((hdc->registers[REG_HEAD] & 0x70) << 4);
}

int desired_head(const smc92x4_state *hdc)
{
	return hdc->registers[REG_HEAD] & 0x0f;
}

// The drive's ID under the heads (floppy or hard disk); false without one.
bool read_id(running_device *device, int head, smc92x4_id *id)
{
	smc92x4_state *hdc = get_token(device);
	if (hdc->floppy_selected)
	{
		running_device *fd = floppy(device);
		chrn_id f;
		if (fd == nullptr || !floppy_drive_get_next_id(fd, head, &f))
			return false;
		*id = smc92x4_id{ f.C, f.H, f.R, f.N };
		return true;
	}
	return hdc->intf != nullptr && hdc->intf->hd_read_sector_id != nullptr && hdc->intf->hd_read_sector_id(device, head, id) != 0;
}

// One step, inward for a positive direction and outward for a negative one.
void step(running_device *device, int direction)
{
	smc92x4_state *hdc = get_token(device);
	if (hdc->floppy_selected)
	{
		running_device *fd = floppy(device);
		if (fd != nullptr)
			floppy_drive_seek(fd, direction < 0 ? -1 : 1);
	}
	else if (hdc->intf != nullptr && hdc->intf->hd_step != nullptr)
		hdc->intf->hd_step(device, direction);
}

// Steps the selected drive to the cylinder; false when it has no IDs.
bool seek_to(running_device *device, int cylinder, int head)
{
	smc92x4_state *hdc = get_token(device);
	if (hdc->floppy_selected)
	{
		running_device *fd = floppy(device);
		if (fd == nullptr || !floppy_drive_image_present(fd))
			return false;
		// The floppy seek is relative: from track 10 to cylinder 3 it moves by -7. No ID is
		// checked here, so a wrong cylinder shows up later as a sector not found.
		floppy_drive_seek(fd, cylinder - floppy_drive_get_current_track(fd));
		return true;
	}
	// A hard disk offers only single steps, so its position is learned from the ID read before
	// each one.
	for (int i = 0; i < MAX_STEPS; i++)
	{
		smc92x4_id id;
		if (!read_id(device, head, &id))
			return false;
		if (id.C == cylinder)
			return true;
		step(device, cylinder < id.C ? -1 : 1);
	}
	return false;
}

// The floppy's data index of sector R on the track, or -1.
int find_floppy_sector(running_device *fd, int cylinder, int head, int sector, int *length)
{
	// The limit ends the search when the track has IDs but not the wanted one.
	for (int i = 0; i < 64; i++)
	{
		chrn_id id;
		if (!floppy_drive_get_next_id(fd, head, &id))
			return -1;
		// The head in the ID is not compared. The low two bits of N give the length, so 2 means
		// 512 bytes, and no length exceeds the sector buffer.
		if (id.C == cylinder && id.R == sector)
		{
			*length = 128 << (id.N & 3);
			return id.data_id;
		}
	}
	return -1;
}

// Sends the address high byte first. The DMA callbacks take no address, so the host must have it
// before the first data byte moves.
void output_dma_address(running_device *device)
{
	smc92x4_state *hdc = get_token(device);
	aux_out(device, 1, hdc->registers[REG_DMA23_16]);
	aux_out(device, 1, hdc->registers[REG_DMA15_8]);
	aux_out(device, 1, hdc->registers[REG_DMA7_0]);
}

void advance_dma(smc92x4_state *hdc, int length)
{
	// Adds to the 24-bit address as one number so that carries cross the registers: 0x01ff00 plus
	// 256 gives 0x020000. Past 0xffffff it wraps to 0.
	uint32_t a = hdc->registers[REG_DMA7_0] | (hdc->registers[REG_DMA15_8] << 8) | (hdc->registers[REG_DMA23_16] << 16);
	a += uint32_t(length);
	hdc->registers[REG_DMA7_0] = uint8_t(a);
	hdc->registers[REG_DMA15_8] = uint8_t(a >> 8);
	hdc->registers[REG_DMA23_16] = uint8_t(a >> 16);
}

// Reads (write == false) or writes the sector count from the desired
// sector on; the chip status of the result.
uint8_t transfer(running_device *device, bool write)
{
	smc92x4_state *hdc = get_token(device);
	if (!hdc->drive_selected)
		return CS_NO_DRIVE;
	const int cylinder = desired_cylinder(hdc);
	const int head = desired_head(hdc);
	// A count of 0 transfers one sector.
	int count = hdc->registers[REG_COUNT] != 0 ? hdc->registers[REG_COUNT] : 1;
	if (!seek_to(device, cylinder, head))
		return CS_NOT_FOUND;
	running_device *fd = floppy(device);
	// floppy_wpt_r gives 0 for a protected disk. The test comes before any DMA byte is taken.
	if (write && fd != nullptr && floppy_wpt_r(fd) == 0)
		return CS_WRITE_PROTECTED;

	output_dma_address(device);
	// The DIP line stays high for the whole transfer, so failures below leave the loop with break
	// and not return, to reach the line that lowers it.
	set_dip(hdc, 1);
	uint8_t status = 0;
	for (int sector = hdc->registers[REG_SECTOR]; count > 0; count--, sector++)
	{
		// Hard disk sectors are always 256 bytes; for a floppy the sector's own ID replaces this.
		int length = 256;
		if (fd != nullptr)
		{
			const int index = find_floppy_sector(fd, cylinder, head, sector, &length);
			if (index < 0)
			{
				status = CS_NOT_FOUND;
				break;
			}
			if (write)
			{
				// Without a DMA read callback the sector is written as zeros.
				for (int i = 0; i < length; i++)
					hdc->buffer[i] = hdc->intf->dma_read != nullptr ? hdc->intf->dma_read(device) : 0;
				floppy_drive_write_sector_data(fd, head, index, hdc->buffer, length, 0);
			}
			else
			{
				floppy_drive_read_sector_data(fd, head, index, hdc->buffer, length);
				for (int i = 0; i < length; i++)
					if (hdc->intf->dma_write != nullptr)
						hdc->intf->dma_write(device, hdc->buffer[i]);
			}
		}
		else if (write)
		{
			for (int i = 0; i < length; i++)
				hdc->buffer[i] = hdc->intf->dma_read != nullptr ? hdc->intf->dma_read(device) : 0;
			if (hdc->intf->hd_write_sector == nullptr || !hdc->intf->hd_write_sector(device, cylinder, head, sector, hdc->buffer, length))
			{
				status = CS_NOT_FOUND;
				break;
			}
		}
		else
		{
			if (hdc->intf->hd_read_sector == nullptr || !hdc->intf->hd_read_sector(device, cylinder, head, sector, hdc->buffer, length))
			{
				status = CS_NOT_FOUND;
				break;
			}
			for (int i = 0; i < length; i++)
				if (hdc->intf->dma_write != nullptr)
					hdc->intf->dma_write(device, hdc->buffer[i]);
		}
		// Both registers move only after a good sector. If the third of four fails from sector 5
		// on, the host finds sector 7 and a DMA address two sectors further.
		advance_dma(hdc, length);
		hdc->registers[REG_SECTOR] = uint8_t(sector + 1);
	}
	set_dip(hdc, 0);
	return status;
}

// A hard disk's track under the head to DMA memory.
uint8_t read_track(running_device *device)
{
	// Does not test for a selected drive or a floppy; command calls it only with a hard disk
	// selected.
	smc92x4_state *hdc = get_token(device);
	const int head = desired_head(hdc);
	if (!seek_to(device, desired_cylinder(hdc), head))
		return CS_NOT_FOUND;
	const int length =
		hdc->intf->hd_read_track != nullptr ? hdc->intf->hd_read_track(device, head, hdc->track, MAX_TRACK) : 0;
	// A missing callback counts as an empty track. The check comes before the DIP line rises, so
	// returning here leaves it low.
	if (length <= 0)
		return CS_NOT_FOUND;
	output_dma_address(device);
	set_dip(hdc, 1);
	for (int i = 0; i < length; i++)
		if (hdc->intf->dma_write != nullptr)
			hdc->intf->dma_write(device, hdc->track[i]);
	advance_dma(hdc, length);
	set_dip(hdc, 0);
	return 0;
}

// A hard disk's track under the head written from the image in DMA memory.
uint8_t write_track(running_device *device, int head)
{
	// The caller must have moved the drive to the cylinder already. The count register gives the
	// number of sectors in the track image, cut to what the track buffer holds.
	smc92x4_state *hdc = get_token(device);
	int length = smc92x4_track_length(hdc->registers[REG_COUNT]);
	if (length > MAX_TRACK)
		length = MAX_TRACK;
	output_dma_address(device);
	set_dip(hdc, 1);
	for (int i = 0; i < length; i++)
		hdc->track[i] = hdc->intf->dma_read != nullptr ? hdc->intf->dma_read(device) : 0;
	// The whole image has been taken from DMA by now, so the address moves on even if the disk
	// then refuses the track.
	advance_dma(hdc, length);
	set_dip(hdc, 0);
	if (hdc->intf->hd_write_track == nullptr || !hdc->intf->hd_write_track(device, head, hdc->track, length))
		return CS_NOT_FOUND;
	return 0;
}

// Formats the track under the heads: a floppy's sectors filled with the
// register 10 byte, a hard disk's track from its image in DMA memory.
uint8_t format_track(running_device *device)
{
	smc92x4_state *hdc = get_token(device);
	if (!hdc->drive_selected)
		return CS_NO_DRIVE;
	const int cylinder = desired_cylinder(hdc);
	const int head = desired_head(hdc);
	if (!seek_to(device, cylinder, head))
		return CS_NOT_FOUND;
	// Fills the whole buffer, because the sector size is known only once each ID is read.
	std::memset(hdc->buffer, hdc->registers[REG_DATA], sizeof(hdc->buffer));
	running_device *fd = floppy(device);
	if (fd != nullptr)
	{
		if (floppy_wpt_r(fd) == 0)
			return CS_WRITE_PROTECTED;
		chrn_id first;
		if (!floppy_drive_get_next_id(fd, head, &first))
			return CS_NOT_FOUND;
		// Starts at whichever sector comes first and stops when its number returns: beginning at 5
		// on a track of 16, it fills 5 to 16 and then 1 to 4. The loop limit covers a number that
		// does not return.
		chrn_id id = first;
		for (int i = 0; i < 64; i++)
		{
			floppy_drive_write_sector_data(fd, head, id.data_id, hdc->buffer, 128 << (id.N & 3), 0);
			if (!floppy_drive_get_next_id(fd, head, &id) || id.R == first.R)
				break;
		}
		return 0;
	}
	return write_track(device, head);
}

void finish(running_device *device, uint8_t chip_status)
{
	smc92x4_state *hdc = get_token(device);
	hdc->registers[REG_CHIP_STATUS] = chip_status;
	if (hdc->intf != nullptr && hdc->intf->auxbus_in != nullptr)
		hdc->registers[REG_DRIVE_STATUS] = hdc->intf->auxbus_in(device);
	// Assigned and not merged, so an older pending bit goes away. Done shows at once while pending
	// waits for the timer: success gives 0x20, any non-zero chip status 0x30.
	hdc->registers[INT_STATUS_REGISTER] = uint8_t(ST_DONE | (chip_status != 0 ? ST_ERROR : 0));
	smc92x4_delayed(device);
}

// Decodes by ascending ranges, so each test relies on the ones before it and their order matters.
// Of the later codes, 0x58-0x5f read, 0x60-0x7f format, and 0x80 and up write. Only 0x5a and 0x5b
// with a hard disk selected read a raw track; with a floppy they read sectors.
void command(running_device *device, uint8_t data)
{
	smc92x4_state *hdc = get_token(device);
	if (data == 0x00)
	{
		// Reset comes first because it clears the status registers and stops the timer, both of
		// which finish then sets up.
		smc92x4_reset(device);
		finish(device, 0);
		return;
	}
	// Later branches use the interface without testing it, so they must not run without one. The
	// interrupt still follows.
	if (hdc->intf == nullptr)
	{
		smc92x4_delayed(device);
		return;
	}
	if (data == 0x01)
	{
		// Zero on selector 2 releases all the select lines.
		aux_out(device, 2, 0);
		hdc->drive_selected = false;
		finish(device, 0);
	}
	else if (data <= 0x03)
	{
		// restore: out to cylinder 0
		uint8_t status = CS_NO_DRIVE;
		if (hdc->drive_selected)
		{
			// With a floppy selected but no drive behind it, both branches are passed over and
			// CS_NO_DRIVE stands.
			running_device *fd = floppy(device);
			if (fd != nullptr)
			{
				floppy_drive_seek(fd, -floppy_drive_get_current_track(fd));
				status = 0;
			}
			else if (!hdc->floppy_selected)
				status = seek_to(device, 0, desired_head(hdc)) ? 0 : CS_NOT_FOUND;
		}
		finish(device, status);
	}
	else if (data <= 0x07)
	{
		// Bit 1 gives the direction: 0x04 and 0x05 step in, 0x06 and 0x07 step out.
		if (hdc->drive_selected)
			step(device, (data & 2) ? -1 : 1);
		finish(device, hdc->drive_selected ? 0 : CS_NO_DRIVE);
	}
	else if (data <= 0x1f)
		finish(device, 0);   // tape and polling: nothing attached
	else if (data <= 0x3f)
	{
		const int unit = data & 3;
		// Bits 2 and 3 both clear mean a hard disk. The host gets one bit per unit, floppies in
		// the low half: 0x25 sends 0x02, while 0x21 sends 0x20.
		hdc->floppy_selected = (data & 0x0c) != 0;
		hdc->drive_selected = true;
		aux_out(device, 2, uint8_t(hdc->floppy_selected ? 1 << unit : 0x10 << unit));
		finish(device, 0);
	}
	else if (data <= 0x4f)
		hdc->register_pointer = data & 0x0f;
	else if (data <= 0x57)
	{
		smc92x4_id id;
		if (hdc->drive_selected && read_id(device, desired_head(hdc), &id))
		{
			// Packs the ID the way desired_cylinder unpacks it: cylinder 581 puts 0x20 in the head
			// register and 0x45 in the cylinder register. A read that follows starts at the sector
			// just seen.
			hdc->registers[REG_SECTOR] = uint8_t(id.R);
			hdc->registers[REG_HEAD] = uint8_t((id.H & 0x0f) | ((id.C >> 4) & 0x70));
			hdc->registers[REG_CYLINDER] = uint8_t(id.C);
			finish(device, 0);
		}
		else
			finish(device, hdc->drive_selected ? CS_NOT_FOUND : CS_NO_DRIVE);
	}
	else if ((data & 0xfe) == 0x5a && hdc->drive_selected && !hdc->floppy_selected)
		finish(device, read_track(device));
	else if (data <= 0x5f)
		finish(device, transfer(device, false));
	else if (data <= 0x7f)
		finish(device, format_track(device));
	else
		finish(device, transfer(device, true));
}

} // anonymous namespace

void smc92x4_reset(running_device *device)
{
	smc92x4_state *hdc = get_token(device);
	// Must be read before the registers are cleared, since the pending bit lives in one of them.
	const bool pending = (hdc->registers[INT_STATUS_REGISTER] & ST_INTPEND) != 0;
	std::memset(hdc->registers, 0, sizeof(hdc->registers));
	hdc->register_pointer = 0;
	hdc->drive_selected = false;
	hdc->floppy_selected = false;
	// Stops a command still in its delay from raising an interrupt after the reset.
	if (hdc->timer != nullptr)
		timer_set_enabled(hdc->timer, 0);
	if (pending && hdc->out_intrq.write != nullptr)
		devcb_call_write_line(&hdc->out_intrq, 0);
	set_dip(hdc, 0);
}

// Each group of 256 cylinders has its own mark, so 600 gives 0xfc. Everything from 768 up shares
// 0xfd.
uint8_t smc92x4_cylinder_to_ident(int cylinder)
{
	if (cylinder < 256)
		return 0xfe;
	if (cylinder < 512)
		return 0xff;
	if (cylinder < 768)
		return 0xfc;
	return 0xfd;
}

uint8_t smc92x4_r(running_device *device, uint32_t offset)
{
	smc92x4_state *hdc = get_token(device);
	if ((offset & 1) == 0)
	{
		// From pointer 0, ten reads walk registers 0 to 9, and every later one returns the data
		// register.
		const uint8_t reply = hdc->registers[hdc->register_pointer];
		// the pointer stops at the data register
		if (hdc->register_pointer <= 9)
			hdc->register_pointer++;
		return reply;
	}
	// Reading here acknowledges the interrupt. The reply is taken first, so the host still sees
	// the pending bit it is clearing.
	const uint8_t reply = hdc->registers[INT_STATUS_REGISTER];
	if ((reply & ST_INTPEND) && hdc->out_intrq.write != nullptr)
		devcb_call_write_line(&hdc->out_intrq, 0);
	// Clears bits 7 and 2 and keeps done and error: a status of 0xb0 is returned once and then
	// reads 0x30.
	hdc->registers[INT_STATUS_REGISTER] &= 0x7b;
	return reply;
}

void smc92x4_w(running_device *device, uint32_t offset, uint8_t data)
{
	smc92x4_state *hdc = get_token(device);
	if ((offset & 1) == 0)
	{
		// After command 0x43, three writes in a row set sector, head and cylinder.
		hdc->registers[hdc->register_pointer] = data;
		if (hdc->register_pointer <= 9)
			hdc->register_pointer++;
		return;
	}
	command(device, data);
}

// Takes effect when the next command arms the timer; a delay already running keeps its length.
void smc92x4_set_timing(running_device *device, int realistic)
{
	get_token(device)->use_real_timing = realistic;
}

void smc92x4_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(smc92x4_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(smc92x4_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(smc92x4_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SMC92x4"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "SMC92x4"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/smc92x4.cpp"); break;
	}
}
