// mediatest.cpp - the media tests' environment and recording devices.
#include "mediatest.h"

#include "emu/emucore.h"
#include "emu/emuopts.h"
#include "emu/machine.h"
#include "emu/runloop.h"
#include "lib/util/corefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

// Gives media tests a scratch working directory and image devices that log what the image core
// asks of them. A media_env enters the directory, installs its own core options and clears this
// shared record; its destructor undoes the first two. The get_info functions answer the core's
// queries and hand it the load, create, unload and postload routines, which append to the record
// and return the results a test has set in it.
image_calls recorded;

media_env::media_env()
    : m_options(core_options_create(nullptr))
{
	// Taken before the chdir below, as the destructor needs it to go back.
	char cwd[4096];
	if (getcwd(cwd, sizeof(cwd)) != nullptr)
		m_oldcwd = cwd;
	if (!m_dir.ok() || chdir(m_dir.path().c_str()) != 0)
		ADD_FAILURE() << "no scratch directory";
	set("hashpath", "hash");
	set("rompath", "roms");
	set("samplepath", "samples");
	set("nvram_directory", "nvram");
	set("inipath", "ini");
	set_core_options(m_options);
	recorded.clear();
}

// m_dir is destroyed after this body, so the process has left the directory by then.
media_env::~media_env()
{
	// A test may have put other options in force; those stay. Ours must be withdrawn before they
	// are freed.
	if (get_core_options() == m_options)
		set_core_options(nullptr);
	options_free(m_options);
	if (!m_oldcwd.empty() && chdir(m_oldcwd.c_str()) != 0)
		std::perror("chdir");
}

void media_env::set(const char *name, const std::string &value)
{
	options_set_string(m_options, name, value.c_str(), OPTION_PRIORITY_CMDLINE);
}

/* ----- recording devices ----- */

static int testimg_load(running_device *image)
{
	const char *name = image_basename(image);
	recorded.log.push_back(std::string("load ") + (name != nullptr ? name : "(none)"));
	// A refused name fails with 1 whatever load_result holds: with refuse "bad.bin" and
	// load_result 0, "bad.bin" returns 1 and "good.bin" 0.
	const int result = !recorded.refuse.empty() && name != nullptr && recorded.refuse == name ? 1 : recorded.load_result;
	if (result != 0 && recorded.load_error != nullptr)
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, recorded.load_error);
	return result;
}

static int testimg_create(running_device *image, int format, option_resolution *args)
{
	recorded.log.push_back("create " + std::to_string(format) + (args != nullptr ? " args" : " none"));
	(void)image;
	// Shares load_result with loading, but takes no notice of refuse and sets no error text.
	return recorded.load_result;
}

static void testimg_unload(running_device *image)
{
	(void)image;
	recorded.log.push_back("unload");
}

static void testimg_postload(running_device *image)
{
	// Logs whether an image was mounted at the moment of the call, for example "postload <tag>
	// empty".
	recorded.log.push_back(std::string("postload ") + dynstr_text(&image->tag) + (image_is_mounted(image) ? " mounted" : " empty"));
}

static void testimg_start(running_device *)
{
}

// States not listed leave info untouched. The name and extension cases copy into info->s, so the
// caller must point it at a large enough buffer.
void testimg_common_info(const device_config *, uint32_t state, deviceinfo *info, int flags)
{
	switch (state)
	{
		case DEVICE_INFO_START:         info->f = reinterpret_cast<genf>(testimg_start); break;
		case DEVICE_INFO_TOKEN_BYTES:   info->i = 4; break;
		case DEVICE_INFO_CLASS:         info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:           info->i = IO_CARTSLOT; break;
		case IMAGE_INFO_READABLE:       info->i = (flags & TESTIMG_READ) != 0; break;
		case IMAGE_INFO_WRITEABLE:      info->i = (flags & TESTIMG_WRITE) != 0; break;
		case IMAGE_INFO_CREATABLE:      info->i = (flags & TESTIMG_CREATE) != 0; break;
		case IMAGE_INFO_MUST_BE_LOADED: info->i = (flags & TESTIMG_MUST) != 0; break;
		case IMAGE_INFO_RESET_ON_LOAD:  info->i = (flags & TESTIMG_RESET) != 0; break;
		case IMAGE_INFO_LOAD:           info->f = reinterpret_cast<genf>(testimg_load); break;
		case IMAGE_INFO_CREATE:         info->f = reinterpret_cast<genf>(testimg_create); break;
		case IMAGE_INFO_UNLOAD:         info->f = reinterpret_cast<genf>(testimg_unload); break;
		case IMAGE_INFO_START_POSTLOAD: info->f = reinterpret_cast<genf>(testimg_postload); break;
		case DEVICE_INFO_NAME:          std::strcpy(info->s, "Test Image"); break;
		case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "bin,rom"); break;
	}
}

void testimg_named_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_TYPE:                info->i = IO_FLOPPY; break;
		case IMAGE_INFO_INSTANCE_NAME:       std::strcpy(info->s, "ownname"); break;
		case IMAGE_INFO_BRIEF_INSTANCE_NAME: std::strcpy(info->s, "own"); break;
		// Everything but the type and names comes from the common device, read-only; the cases
		// above must come first to replace its cartridge type.
		default: testimg_common_info(device, state, info, TESTIMG_READ); break;
	}
}

void testimg_cartname_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_TYPE:                info->i = IO_FLOPPY; break;
		case IMAGE_INFO_INSTANCE_NAME:       std::strcpy(info->s, "cartridge"); break;
		case IMAGE_INFO_BRIEF_INSTANCE_NAME: std::strcpy(info->s, "cart"); break;
		default: testimg_common_info(device, state, info, TESTIMG_READ); break;
	}
}

void test_plain_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Plain"); break;
	}
}

// Only emu_fatalerror is caught; another exception passes through to the caller.
fatal_result fatal_result_of(const std::function<void()> &fn)
{
	try
	{
		fn();
	}
	catch (emu_fatalerror &err)
	{
		return { err.text(), err.exit_code() };
	}
	return { "(no error)", 0 };
}
