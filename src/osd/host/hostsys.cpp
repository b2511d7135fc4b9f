// hostsys.cpp - clock, sleeping, clipboard, debugger and program services on
// POSIX and SDL2.
#include "osd/host/hostsys.h"
#include "osd/host/hosttext.h"
#include "osd/osdcore.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <time.h>
#include <unistd.h>

namespace {

uint64_t monotonic_ns()
{
	struct timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

bool sdl_video_running()
{
	return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // anonymous namespace

uint64_t host_performance_frequency()
{
	return 1000000000u;
}

uint64_t host_performance_counter()
{
	return monotonic_ns();
}

uint32_t host_milliseconds()
{
	return uint32_t(monotonic_ns() / 1000000u);
}

void host_sleep_ms(uint64_t milliseconds)
{
	struct timespec ts;
	ts.tv_sec = time_t(milliseconds / 1000);
	ts.tv_nsec = long(milliseconds % 1000) * 1000000L;
	while (nanosleep(&ts, &ts) != 0 && errno == EINTR)
		;
}

char16_t *host_clipboard_unicode_text()
{
	if (!sdl_video_running() || !SDL_HasClipboardText())
		return nullptr;
	char *text = SDL_GetClipboardText();
	if (text == nullptr)
		return nullptr;
	char16_t *result = nullptr;
	int units = (text[0] != 0) ? host_multibyte_to_wide(HOST_CP_UTF8, text, -1, nullptr, 0) : 0;
	if (units != 0)
	{
		result = static_cast<char16_t *>(osd_heap_alloc(size_t(units) * sizeof(char16_t)));
		if (result != nullptr && host_multibyte_to_wide(HOST_CP_UTF8, text, -1, result, units) != units)
		{
			osd_heap_free(result);
			result = nullptr;
		}
	}
	SDL_free(text);
	return result;
}

int host_debugger_present()
{
	FILE *status = std::fopen("/proc/self/status", "r");
	if (status == nullptr)
		return 0;
	char line[256];
	long tracer = 0;
	while (std::fgets(line, sizeof(line), status) != nullptr)
		if (std::strncmp(line, "TracerPid:", 10) == 0)
		{
			tracer = std::strtol(line + 10, nullptr, 10);
			break;
		}
	std::fclose(status);
	return tracer != 0;
}

void host_debug_break()
{
	std::raise(SIGTRAP);
}

void host_output_debug_string(const char16_t *text)
{
	std::string utf8;
	if (!host_debugger_present() || !host_wide_to_utf8_string(text, utf8))
		return;
	std::fprintf(stderr, "%s\n", utf8.c_str());
}

uint32_t host_module_file_name(char16_t *buffer, uint32_t size)
{
	if (size == 0)
		return 0;
	char path[4096];
	ssize_t len = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (len <= 0)
		return 0;
	path[len] = 0;
	int units = host_multibyte_to_wide(HOST_CP_UTF8, path, -1, nullptr, 0);
	if (units == 0)
		return 0;
	if (uint32_t(units) > size)
	{
		// Cut to fit, as the platform does.
		int got = 0;
		for (ssize_t n = len; n > 0 && got == 0; n--)
			got = host_multibyte_to_wide(HOST_CP_UTF8, path, int(n), buffer, int(size - 1));
		buffer[got] = 0;
		return size;
	}
	host_multibyte_to_wide(HOST_CP_UTF8, path, -1, buffer, units);
	return uint32_t(units - 1);
}

int host_message_box(const char16_t *text, const char16_t *caption, uint32_t type)
{
	std::string utf8_text, utf8_caption;
	if (text != nullptr)
		host_wide_to_utf8_string(text, utf8_text);
	if (caption != nullptr)
		host_wide_to_utf8_string(caption, utf8_caption);
	else
		utf8_caption = "Error";

	if (sdl_video_running())
	{
		// The icon bits of the box type: 0x10 stop, 0x30 exclamation, 0x40 information.
		uint32_t icon = type & 0xf0;
		Uint32 flags = (icon == 0x10) ? SDL_MESSAGEBOX_ERROR : (icon == 0x30) ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
		if (SDL_ShowSimpleMessageBox(flags, utf8_caption.c_str(), utf8_text.c_str(), nullptr) == 0)
			return 1;
	}
	std::fprintf(stderr, "%s: %s\n", utf8_caption.c_str(), utf8_text.c_str());
	return 1;
}
