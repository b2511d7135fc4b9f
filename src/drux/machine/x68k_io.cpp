// x68k_io.cpp - the X68000's keyboard and mouse, floppy drives and DMA glue,
// ADPCM and FM sound glue and joystick ports.
#include "drux/drivers/x68k.h"

/* ----- keyboard and mouse ----- */

void x68k_keyboard_poll(running_machine *, void *, int32_t)
{
}

void x68k_keyboard_push(running_machine *, uint8_t)
{
}

uint8_t x68k_mfp_usart_r(running_machine *, int)
{
	return 0;
}

void x68k_mfp_usart_w(running_machine *, int, uint8_t)
{
}

uint16_t x68k_scc_r(address_space *, offs_t, uint16_t)
{
	return 0xff;
}

void x68k_scc_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

void x68k_scc_ack(running_machine *, void *, int32_t)
{
}

/* ----- floppy drives and DMA glue ----- */

uint16_t x68k_fdc_r(address_space *, offs_t, uint16_t)
{
	return 0xff;
}

void x68k_fdc_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

void x68k_fdc_irq(running_device *, int)
{
}

void x68k_fdc_drq(running_device *, int, int)
{
}

void x68k_floppy_load(running_device *)
{
}

void x68k_floppy_unload(running_device *)
{
}

uint8_t x68k_fdc_dack_r(running_device *, uint32_t)
{
	return 0xff;
}

void x68k_fdc_dack_w(running_device *, uint32_t, uint8_t)
{
}

void x68k_dma_end(running_device *, int, int)
{
}

void x68k_dma_error(running_device *, int, int)
{
}

uint16_t x68k_dmac_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void x68k_dmac_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

void x68k_led_callback(running_machine *, void *, int32_t)
{
}

/* ----- ADPCM and FM sound glue ----- */

uint16_t x68k_fm_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void x68k_fm_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

void x68030_adpcm_w(running_device *, offs_t, uint8_t)
{
}

void x68k_ct_w(running_device *, uint32_t, uint8_t)
{
}

/* ----- joystick ports ----- */

uint8_t x68k_ppi_r(running_device *, uint32_t)
{
	return 0xff;
}

void x68k_ppi_w(running_device *, uint32_t, uint8_t)
{
}

uint8_t x68k_ppi_port_a_r(running_device *, uint32_t)
{
	return 0xff;
}

uint8_t x68k_ppi_port_b_r(running_device *, uint32_t)
{
	return 0xff;
}

uint8_t x68k_ppi_port_c_r(running_device *, uint32_t)
{
	return 0;
}

void x68k_ppi_port_c_w(running_device *, uint32_t, uint8_t)
{
}

uint8_t x68k_read_md6_pad(running_machine *, int)
{
	return 0xff;
}

void md_6button_port1_timeout(running_machine *, void *, int32_t)
{
}

void md_6button_port2_timeout(running_machine *, void *, int32_t)
{
}
