// debugwin.cpp - the OS debugger's stopped loop: the debugger windows when
// the run shows windows, else the terminal console.
#include "osd/windows/debugwin.h"

#include "osd/windows/debugwinframe.h"
#include "osd/windows/video.h"
#include "osd/windows/window.h"
#include "osd/windows/wininput.h"

#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/debugger/debugger.h"
#include "emu/machine.h"
#include "emu/runloop.h"
#include "osd/host/hostconsole.h"

namespace {

struct terminal_state
{
	bool             started;
	host_line_reader input;
	FILE *           output;
	int              turn_ms;
	const text_ring *ring;          // the ring the next sequence number belongs to
	uint32_t         next_seqnum;   // the first line not written yet
	bool             said_no_input;
};

terminal_state terminal;

void start_terminal()
{
	if (terminal.started)
		return;
	host_line_reader_init(&terminal.input, 0);
	terminal.output = stdout;
	terminal.turn_ms = DEBUGWIN_TERMINAL_TURN_MS;
	terminal.started = true;
}

void echo_listener(running_machine *machine)
{
	debugwin_terminal_echo(machine);
}

} // namespace

void debugwin_terminal_set_streams(int input_fd, FILE *output, int turn_ms)
{
	terminal = terminal_state();
	host_line_reader_init(&terminal.input, input_fd);
	terminal.output = output;
	terminal.turn_ms = turn_ms;
	terminal.started = true;
}

void debugwin_terminal_echo(running_machine *)
{
	start_terminal();
	const text_ring *ring = debug_console_text_ring();
	if (ring == nullptr)
		return;
	if (ring != terminal.ring)
	{
		// a new console: everything it holds is new
		terminal.ring = ring;
		terminal.next_seqnum = ring->first_seqnum;
	}
	if (int32_t(terminal.next_seqnum - ring->first_seqnum) < 0)
		terminal.next_seqnum = ring->first_seqnum;   // lines dropped before they were written

	// the last line of the ring is still being written
	const uint32_t current = ring->first_seqnum + uint32_t(text_ring_line_count(ring) - 1);
	bool wrote = false;
	for (; terminal.next_seqnum != current; terminal.next_seqnum++)
		if (const char *line = text_ring_line_by_seqnum(ring, terminal.next_seqnum))
		{
			std::fputs(line, terminal.output);
			std::fputc('\n', terminal.output);
			wrote = true;
		}
	if (wrote)
		std::fflush(terminal.output);
}

namespace {

int windows_mode = -1;   // -1: by the video output, 0: never, 1: always

bool use_windows()
{
	if (windows_mode >= 0)
		return windows_mode != 0;
	return video_settings.mode != WIN_VIDEO_NONE && window_list != nullptr && host_video_started();
}

// One message for the debugger windows; false when there is no console to
// wait in.
bool windows_turn(running_device *device, int firststop)
{
	running_machine *machine = device->machine;
	if (debugwin_console == nullptr)
		debugwin_console_create(machine);
	if (debugwin_console == nullptr)
		return false;
	debugwin_console_set_cpu(device);
	if (firststop)
	{
		host_set_foreground_window(debugwin_console->wnd);
		debugwin_set_focus(debugwin_console, DEBUGWIN_FOCUS_EDIT);
	}

	debugwin_waiting = true;
	for (debugwin_info *info = debugwin_list; info != nullptr; info = info->next)
		if (!host_is_window_visible(info->wnd))
			host_show_window(info->wnd, true);
	wininput_poll_devices(machine);

	host_msg msg;
	if (!host_get_message(&msg))
		machine_schedule_exit(machine);
	else if (msg.message == HOST_WM_SYSKEYDOWN || msg.message == HOST_WM_SYSKEYUP)
	{
		// system keys never reach the menus: Alt+F4 closes, F10 is a key
		if (msg.message == HOST_WM_SYSKEYDOWN && msg.wparam == host_vk_f(4) && msg.hwnd != nullptr)
			host_send_message(msg.hwnd, HOST_WM_CLOSE, 0, 0);
		else if (msg.wparam == host_vk_f(10) && msg.hwnd != nullptr)
			host_send_message(msg.hwnd, msg.message == HOST_WM_SYSKEYDOWN ? HOST_WM_KEYDOWN : HOST_WM_KEYUP, msg.wparam,
			                  msg.lparam);
	}
	else
		win_window_dispatch_message(machine, &msg);
	debugwin_waiting = false;
	return true;
}

} // namespace

void debugwin_set_windows_mode(int mode)
{
	windows_mode = mode;
}

void osd_debugger_wait(running_device *device, int firststop)
{
	running_machine *machine = device->machine;
	if (use_windows() && windows_turn(device, firststop))
		return;
	start_terminal();
	debug_console_set_output_listener(echo_listener);
	debugwin_terminal_echo(machine);

	char line[sizeof(terminal.input.pending)];   // longer than a command line, so the console sees one that is too long
	switch (host_line_reader_read(&terminal.input, terminal.turn_ms, line, sizeof(line)))
	{
	case HOST_CONSOLE_LINE:
		if (line[0] == '\0')
			debug_cpu_step(machine, 1);
		else
			debug_console_execute(machine, line, true);
		break;

	case HOST_CONSOLE_EOF:
		// the command file, while one is open, is read between turns
		if (machine->debugcpu_data->command_file == nullptr)
		{
			if (!terminal.said_no_input)
			{
				std::fputs("debugger: no input\n", terminal.output);
				std::fflush(terminal.output);
			}
			terminal.said_no_input = true;
			machine_schedule_exit(machine);
		}
		break;

	case HOST_CONSOLE_NONE:
		break;
	}
	debugwin_terminal_echo(machine);
}
