// multcart.h - multicarts: a ZIP archive holding "layout.xml" and the ROM
// and RAM resources that it wires to named sockets of a cartridge PCB.
//
//   <anyroot>
//     <romset>
//       <resources>
//         <rom id="..." file="(archive entry)" crc="..." sha1="..."/>
//         <ram id="..." length="8k" type="persistent" file="(battery file)"/>
//       </resources>
//       <configuration>
//         <pcb type="...">
//           <socket id="..." uses="(resource id)"/>
//
// Persistent RAM is kept in the battery file "<system>\<file>", read at open
// and written at close.
#pragma once

#include <cstdint>

struct object_pool;

enum multicart_open_error
{
	MCERR_NONE = 0,
	MCERR_NOT_MULTICART,
	MCERR_CORRUPT,
	MCERR_OUT_OF_MEMORY,
	MCERR_XML_ERROR,
	MCERR_INVALID_FILE_REF,
	MCERR_ZIP_ERROR,
	MCERR_MISSING_RAM_LENGTH,
	MCERR_INVALID_RAM_SPEC,
	MCERR_UNKNOWN_RESOURCE_TYPE,
	MCERR_INVALID_RESOURCE_REF,
	MCERR_INVALID_FILE_FORMAT,
	MCERR_MISSING_LAYOUT,
	MCERR_NO_PCB_OR_RESOURCES
};

enum
{
	MULTICART_RESOURCE_TYPE_INVALID = 0,
	MULTICART_RESOURCE_TYPE_ROM,
	MULTICART_RESOURCE_TYPE_RAM
};

// With this flag the resources are read; without it only the layout.
#define MULTICART_FLAGS_LOAD_RESOURCES 0x00000001

// The largest resource a layout may describe without its data being read.
#define MULTICART_MAX_RESOURCE_LENGTH (128u * 1024 * 1024)

struct multicart_resource
{
	multicart_resource *next;
	const char *        id;
	const char *        filename;   // persistent RAM only: the battery file
	int                 type;
	uint32_t            length;
	void *              ptr;
};

struct multicart_socket
{
	multicart_socket *         next;
	const char *               id;
	const multicart_resource * resource;
	void *                     ptr;
};

// Everything lives in the pool.
struct multicart_t
{
	const multicart_resource *resources;
	const multicart_socket *  sockets;
	const char *              pcb_type;
	const char *              gamedrv_name;
	object_pool *             pool;
};

multicart_open_error multicart_open(const char *filename, const char *gamedrv, uint32_t load_flags, multicart_t **cart);
// Saves the persistent RAM, then frees everything.
void multicart_close(multicart_t *cart);
const char *multicart_error_text(multicart_open_error error);
