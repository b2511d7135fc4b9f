// hostwindow.cpp - windows, message queues and monitors on SDL2.
//
// One mutex guards every queue, event and window record. It is never held
// across a call into SDL (SDL calls the event filter with its own locks
// held), nor across a window procedure.
#include "osd/host/hostwindow.h"

#include "osd/host/hostdraw.h"
#include "osd/host/hostinput.h"
#include "osd/host/hostmenu.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Provides windows with procedures and per-thread message queues on top of SDL2. An event filter
// turns SDL events into messages on the queue of the thread that created the window, and that
// thread fetches them and dispatches them to the window's procedure. A message sent from another
// thread skips the posted queue: the sender blocks until the owner runs the procedure from within
// its own peek, wait or send. The first thread to create an SDL window becomes the one that pumps
// SDL events. Windows created while video is off exist only as records and still take messages.
struct thread_queue;

// Lives on the stack of the sender inside host_send_message; the receiving queue holds only a
// pointer. The sender may return as soon as it sees done under the lock, so nobody may touch the
// record after setting done and releasing the lock.
struct sent_message
{
	host_msg      msg;
	intptr_t      result;
	bool          done;
	thread_queue *sender;
};

// One per thread, made on first use by current_queue and deleted by queue_holder. The condition
// variable covers every reason to wake the thread: a posted message, a sent message, the answer to
// its own send, or an event being set.
struct thread_queue
{
	uint32_t                   id;
	std::condition_variable    cv;
	std::deque<host_msg>       posted;
	std::deque<sent_message *> sent;
};

// A size the user gave a window, handled on the window's thread.
constexpr uint32_t MSG_USER_SIZE = 0x7f01;

} // anonymous namespace

// The rectangle is this layer's own record, and the getters answer from it without asking SDL. The
// sdl pointer is null for a window made while video was off, so code that calls SDL has to test
// it.
struct host_hwnd
{
	host_wndproc  proc;
	thread_queue *owner;
	SDL_Window *  sdl;
	uint32_t      sdlid;
	host_rect     rect;
	uint32_t      style;
	uint32_t      exstyle;
	void *        data;
	bool          visible;
	// Keeps at most one paint message queued per window through host_invalidate and the exposed
	// event, however often either occurs.
	bool          paint_queued;
	// Gates the key, wheel and activation messages. Characters and pointer messages are posted
	// regardless.
	bool          want_keys;
	uint32_t      last_scancode;   // of the last key pressed: the key data of its characters
	std::string   title;
	// sizes asked of SDL that its events may still report
	std::vector<std::pair<int, int>> pending_sizes;
};

// Both fields are read and written under the big lock. With manual set, the event stays signalled
// until it is reset; otherwise a single waiter consumes the signal.
struct host_msg_event
{
	bool manual;
	bool signalled;
};

namespace {

// Not recursive: code holding it must use valid_window, window_by_sdl_id and post_locked, since
// the public functions take the lock themselves and would deadlock.
std::mutex big_lock;
std::vector<thread_queue *> queues;
std::vector<host_hwnd *> windows;
// Starts at 1 because 0 means "no id yet" in this_thread_id and "no thread" in pump_thread.
std::atomic<uint32_t> next_thread_id{ 1 };
// The thread that reads the SDL events: the one owning the windows.
std::atomic<uint32_t> pump_thread{ 0 };
std::atomic<bool> video_on{ false };
std::atomic<bool> opengl_windows{ false };
std::string video_error_text;
// Reset when its window is destroyed, so that host_cursor_confine does not later release the grab
// of a deleted window.
host_hwnd *confined_window;

thread_local uint32_t this_thread_id;

// Detaches the thread's queue at thread exit; senders still waiting get 0.
struct queue_holder
{
	thread_queue *queue = nullptr;
	~queue_holder()
	{
		if (queue == nullptr)
			return;
		std::lock_guard<std::mutex> guard(big_lock);
		queues.erase(std::remove(queues.begin(), queues.end(), queue), queues.end());
		for (sent_message *s : queue->sent)
		{
			s->result = 0;
			s->done = true;
			// The sender cannot wake and drop its stack record before this lock is released, so
			// reading s after setting done is still valid here.
			s->sender->cv.notify_all();
		}
		delete queue;
	}
};
thread_local queue_holder this_queue;

// Call it without the lock, which it takes on a thread's first use. Until a thread has come
// through here, host_post_thread_message cannot find it and returns false.
thread_queue *current_queue()
{
	if (this_queue.queue == nullptr)
	{
		thread_queue *queue = new thread_queue;
		queue->id = host_thread_id();
		std::lock_guard<std::mutex> guard(big_lock);
		queues.push_back(queue);
		this_queue.queue = queue;
	}
	return this_queue.queue;
}

// Under the lock.
bool valid_window(const host_hwnd *hwnd)
{
	return hwnd != nullptr && std::find(windows.begin(), windows.end(), hwnd) != windows.end();
}

// Call under the lock. The null test keeps windows without an SDL window, whose recorded id is 0,
// from matching an event that carries window id 0.
host_hwnd *window_by_sdl_id(uint32_t id)
{
	for (host_hwnd *hwnd : windows)
		if (hwnd->sdl != nullptr && hwnd->sdlid == id)
			return hwnd;
	return nullptr;
}

// Call under the lock with a window known to be valid. The notification wakes an owner sleeping in
// host_wait_message.
void post_locked(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	hwnd->owner->posted.push_back(host_msg{ hwnd, message, wparam, lparam });
	hwnd->owner->cv.notify_all();
}

void user_size(host_hwnd *hwnd, int width, int height);

// Validates the window and copies its procedure under the lock, then calls it unlocked, so the
// procedure is free to post, send or move windows. A message for a window already destroyed gives
// 0.
intptr_t call_procedure(const host_msg &msg)
{
	host_wndproc proc;
	{
		std::lock_guard<std::mutex> guard(big_lock);
		if (!valid_window(msg.hwnd))
			return 0;
		// Cleared before the procedure runs: an invalidation made while painting then queues a
		// fresh paint instead of being swallowed.
		if (msg.message == HOST_WM_PAINT)
			msg.hwnd->paint_queued = false;
		proc = msg.hwnd->proc;
	}
	// Internal message that is not passed to the procedure as such; wparam holds the new width and
	// lparam the new height.
	if (msg.message == MSG_USER_SIZE)
	{
		user_size(msg.hwnd, int(msg.wparam), int(msg.lparam));
		return 0;
	}
	return proc != nullptr ? proc(msg.hwnd, msg.message, msg.wparam, msg.lparam) : 0;
}

// Runs the messages other threads sent to this one; the lock is held on
// entry and exit, released around each procedure.
void handle_sent(std::unique_lock<std::mutex> &lock, thread_queue *queue)
{
	while (!queue->sent.empty())
	{
		sent_message *s = queue->sent.front();
		// Taken off the queue before unlocking, because the procedure may itself send or peek and
		// re-enter this loop on the same queue; left in place, the message would run twice.
		queue->sent.pop_front();
		lock.unlock();
		const intptr_t result = call_procedure(s->msg);
		lock.lock();
		s->result = result;
		s->done = true;
		s->sender->cv.notify_all();
	}
}

// While no SDL window has claimed the pump, any thread may read events; afterwards only the
// claiming thread does.
bool pumps_here()
{
	const uint32_t owner = pump_thread.load();
	return owner == 0 || owner == host_thread_id();
}

/* ----- SDL events ----- */

int mouse_message(uint8_t button, bool down)
{
	switch (button)
	{
		case SDL_BUTTON_LEFT: return down ? HOST_WM_LBUTTONDOWN : HOST_WM_LBUTTONUP;
		case SDL_BUTTON_RIGHT: return down ? HOST_WM_RBUTTONDOWN : HOST_WM_RBUTTONUP;
		case SDL_BUTTON_MIDDLE: return down ? HOST_WM_MBUTTONDOWN : HOST_WM_MBUTTONUP;
		case SDL_BUTTON_X1:
		case SDL_BUTTON_X2: return down ? HOST_WM_XBUTTONDOWN : HOST_WM_XBUTTONUP;
		default: return 0;
	}
}

// Takes the big lock, and SDL may call the filter from inside an SDL function on the same thread.
// That is why SDL calls that can raise events must be made with the lock released.
void window_event(const SDL_WindowEvent &event)
{
	std::lock_guard<std::mutex> guard(big_lock);
	host_hwnd *hwnd = window_by_sdl_id(event.windowID);
	if (hwnd == nullptr)
		return;
	switch (event.event)
	{
		case SDL_WINDOWEVENT_CLOSE:
			post_locked(hwnd, HOST_WM_CLOSE, 0, 0);
			break;
		case SDL_WINDOWEVENT_EXPOSED:
			if (!hwnd->paint_queued)
			{
				hwnd->paint_queued = true;
				post_locked(hwnd, HOST_WM_PAINT, 0, 0);
			}
			break;
		// Only the origin comes from the event; the recorded size is kept, and no message is
		// posted.
		case SDL_WINDOWEVENT_MOVED:
		{
			const int width = hwnd->rect.right - hwnd->rect.left, height = hwnd->rect.bottom - hwnd->rect.top;
			hwnd->rect = host_rect{ event.data1, event.data2, event.data1 + width, event.data2 + height };
			break;
		}
		case SDL_WINDOWEVENT_RESIZED:
		{
			const std::pair<int, int> size(event.data1, event.data2);
			// Requests older than the reported one are dropped with it. With 800x600 and then
			// 640x480 pending, a report of 640x480 clears both, while a report of 800x600 clears
			// only the first.
			auto pending = std::find(hwnd->pending_sizes.begin(), hwnd->pending_sizes.end(), size);
			if (pending != hwnd->pending_sizes.end())
			{
				// our own request, reported late
				hwnd->pending_sizes.erase(hwnd->pending_sizes.begin(), pending + 1);
				break;
			}
			if (size.first == hwnd->rect.right - hwnd->rect.left && size.second == hwnd->rect.bottom - hwnd->rect.top)
				break;
			// The recorded rectangle is left alone here. The owner's thread updates it in
			// user_size, after the procedure has had its say on the size.
			post_locked(hwnd, MSG_USER_SIZE, uintptr_t(size.first), intptr_t(size.second));
			break;
		}
		case SDL_WINDOWEVENT_LEAVE:
			post_locked(hwnd, HOST_WM_MOUSELEAVE, 0, 0);
			break;
		case SDL_WINDOWEVENT_FOCUS_GAINED:
		case SDL_WINDOWEVENT_FOCUS_LOST:
			if (hwnd->want_keys)
				post_locked(hwnd, HOST_WM_ACTIVATE, event.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0, 0);
			break;
		default:
			break;
	}
}

void post_to_sdl_window(uint32_t sdlid, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	std::lock_guard<std::mutex> guard(big_lock);
	host_hwnd *hwnd = window_by_sdl_id(sdlid);
	if (hwnd != nullptr)
		post_locked(hwnd, message, wparam, lparam);
}

// A character: windows that take keys see the scan code of the key that
// made it in its key data.
void post_char(uint32_t sdlid, uint32_t ch)
{
	std::lock_guard<std::mutex> guard(big_lock);
	host_hwnd *hwnd = window_by_sdl_id(sdlid);
	// On a key press, key_event stores the scan code before the filter posts a control character,
	// so that character carries its own key.
	if (hwnd != nullptr)
		post_locked(hwnd, HOST_WM_CHAR, ch, hwnd->want_keys ? host_make_key_data(hwnd->last_scancode, 0) : 0);
}


// The character a key makes that SDL reports as no text (Backspace, Tab,
// Enter, Escape; repeats included), else 0. Alt combinations make none.
uint32_t control_character(const SDL_Keysym &key)
{
	if (key.mod & KMOD_ALT)
		return 0;
	switch (key.sym)
	{
		case SDLK_BACKSPACE: return 8;
		case SDLK_TAB: return 9;
		case SDLK_RETURN:
		case SDLK_KP_ENTER: return 13;
		case SDLK_ESCAPE: return 27;
		default: return 0;
	}
}

// The virtual key of an SDL key, or 0.
uint32_t virtual_key(SDL_Keycode sym)
{
	// Relies on both ranges being consecutive: SDLK_c is two past SDLK_a and becomes 'C'.
	if (sym >= SDLK_a && sym <= SDLK_z)
		return uint32_t('A' + (sym - SDLK_a));
	if (sym >= SDLK_0 && sym <= SDLK_9)
		return uint32_t('0' + (sym - SDLK_0));
	if (sym >= SDLK_F1 && sym <= SDLK_F12)
		return host_vk_f(1 + (sym - SDLK_F1));
	switch (sym)
	{
		case SDLK_BACKSPACE: return HOST_VK_BACK;
		case SDLK_TAB: return HOST_VK_TAB;
		case SDLK_RETURN:
		case SDLK_KP_ENTER: return HOST_VK_RETURN;
		case SDLK_ESCAPE: return HOST_VK_ESCAPE;
		case SDLK_SPACE: return HOST_VK_SPACE;
		case SDLK_PAGEUP: return HOST_VK_PRIOR;
		case SDLK_PAGEDOWN: return HOST_VK_NEXT;
		case SDLK_END: return HOST_VK_END;
		case SDLK_HOME: return HOST_VK_HOME;
		case SDLK_LEFT: return HOST_VK_LEFT;
		case SDLK_UP: return HOST_VK_UP;
		case SDLK_RIGHT: return HOST_VK_RIGHT;
		case SDLK_DOWN: return HOST_VK_DOWN;
		case SDLK_INSERT: return HOST_VK_INSERT;
		case SDLK_DELETE: return HOST_VK_DELETE;
		case SDLK_LSHIFT:
		case SDLK_RSHIFT: return HOST_VK_SHIFT;
		case SDLK_LCTRL:
		case SDLK_RCTRL: return HOST_VK_CONTROL;
		case SDLK_LALT:
		case SDLK_RALT: return HOST_VK_MENU;
		default: return 0;
	}
}

// A key press or release for a window that asked for keys.
void key_event(const SDL_KeyboardEvent &event)
{
	// Keys without a mapping post no key message, although the filter has already reported them to
	// the input layer.
	const uint32_t vk = virtual_key(event.keysym.sym);
	if (vk == 0)
		return;
	const uint32_t mods = ((event.keysym.mod & KMOD_SHIFT) ? HOST_KEY_SHIFT : 0) |
	                      ((event.keysym.mod & KMOD_CTRL) ? HOST_KEY_CONTROL : 0) |
	                      ((event.keysym.mod & KMOD_ALT) ? HOST_KEY_ALT : 0);
	const bool down = event.type == SDL_KEYDOWN;
	// F10 counts as a system key even without Alt.
	const bool sys = (mods & HOST_KEY_ALT) != 0 || vk == host_vk_f(10);
	const uint32_t message = sys ? (down ? HOST_WM_SYSKEYDOWN : HOST_WM_SYSKEYUP) : (down ? HOST_WM_KEYDOWN : HOST_WM_KEYUP);
	std::lock_guard<std::mutex> guard(big_lock);
	host_hwnd *hwnd = window_by_sdl_id(event.windowID);
	if (hwnd != nullptr && hwnd->want_keys)
	{
		if (down)
			hwnd->last_scancode = uint32_t(event.keysym.scancode) & 0xffff;
		post_locked(hwnd, message, vk, host_make_key_data(uint32_t(event.keysym.scancode) & 0xffff, mods));
	}
}

void wheel_event(const SDL_MouseWheelEvent &event)
{
	std::lock_guard<std::mutex> guard(big_lock);
	host_hwnd *hwnd = window_by_sdl_id(event.windowID);
	if (hwnd == nullptr || !hwnd->want_keys || event.y == 0)
		return;
	// One wheel step is 120, so y = 2 gives 240. A flipped direction is negated to restore the
	// usual sign, and the clamp makes the result fit the signed 16 bits it is packed into.
	const int delta = std::max(-32768, std::min(32767, (event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y) * 120));
	// The delta travels in the upper half of the low 32 bits: -120 is 0xFF88 and becomes
	// 0xFF880000.
	post_locked(hwnd, HOST_WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(delta))) << 16, host_make_point(event.mouseX, event.mouseY));
}

// Runs where SDL queues an event: window events and text become messages
// (and leave the SDL queue); the pointer becomes messages and stays queued
// for the input layer.
int SDLCALL event_filter(void *, SDL_Event *event)
{
	switch (event->type)
	{
		case SDL_WINDOWEVENT:
			window_event(event->window);
			return 0;
		case SDL_MOUSEMOTION:
			post_to_sdl_window(event->motion.windowID, HOST_WM_MOUSEMOVE, 0, host_make_point(event->motion.x, event->motion.y));
			return 1;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
		{
			const int message = mouse_message(event->button.button, event->type == SDL_MOUSEBUTTONDOWN);
			if (message != 0)
				post_to_sdl_window(event->button.windowID, uint32_t(message), 0,
				                   host_make_point(event->button.x, event->button.y));
			return 1;
		}
		case SDL_KEYUP:
			host_note_key_event(event->key.keysym.scancode, false);
			key_event(event->key);
			return 1;
		case SDL_MOUSEWHEEL:
			wheel_event(event->wheel);
			return 1;
		case SDL_KEYDOWN:
		{
			host_note_key_event(event->key.keysym.scancode, true);
			// Posted ahead of the character below, so the window sees the key press first.
			key_event(event->key);
			// the keys whose characters SDL gives no text for
			const uint32_t ch = control_character(event->key.keysym);
			if (ch != 0)
				post_char(event->key.windowID, ch);
			return 1;
		}
		case SDL_TEXTINPUT:
			// The loop has no step of its own and depends on host_utf8_next moving text forward. A
			// single event can hold several characters, each of which becomes its own message.
			for (const char *text = event->text.text; *text != 0; )
				post_char(event->text.windowID, host_utf8_next(text));
			return 0;
		// Dropped from the SDL queue without a message. Closing a window reaches the program as
		// HOST_WM_CLOSE instead.
		case SDL_QUIT:
			return 0;
		default:
			return 1;
	}
}

// A size made by the user: the procedure sees the sizing messages and may
// change the rectangle, which then applies.
void user_size(host_hwnd *hwnd, int width, int height)
{
	host_rect current;
	host_get_window_rect(hwnd, &current);
	const int oldwidth = current.right - current.left, oldheight = current.bottom - current.top;
	// The edge passed to the procedure tells whether both dimensions, only the width or otherwise
	// the height changed. Left and top stay fixed in the proposal, so the window grows or shrinks
	// at the right and bottom.
	const uintptr_t edge = (width != oldwidth && height != oldheight) ? 8 : (width != oldwidth) ? 2 : 6;

	host_wndproc proc = hwnd->proc;
	// Zeroed first, so a procedure that ignores the query sets no minimum. If it asks for 640 and
	// the user dragged to 300, the width below becomes 640.
	host_minmaxinfo limits = {};
	proc(hwnd, HOST_WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&limits));
	width = std::max(width, int(limits.min_track_width));
	height = std::max(height, int(limits.min_track_height));
	host_rect proposed = { current.left, current.top, current.left + width, current.top + height };

	proc(hwnd, HOST_WM_ENTERSIZEMOVE, 0, 0);
	proc(hwnd, HOST_WM_SIZING, edge, reinterpret_cast<intptr_t>(&proposed));
	// Records the final rectangle and asks SDL for a change only if its size differs. Such a
	// request is noted as pending, so its report does not come back as another user resize.
	host_set_window_pos(hwnd, HOST_Z_NONE, proposed.left, proposed.top, proposed.right - proposed.left,
	                    proposed.bottom - proposed.top, HOST_SWP_NOZORDER);
	// the window manager keeps to the limit from now on (the window is
	// already no smaller, so this resizes nothing)
	if (hwnd->sdl != nullptr && (limits.min_track_width > 0 || limits.min_track_height > 0))
		SDL_SetWindowMinimumSize(hwnd->sdl, std::max(int(limits.min_track_width), 1),
		                         std::max(int(limits.min_track_height), 1));
	proc(hwnd, HOST_WM_EXITSIZEMOVE, 0, 0);
	// Painted after the sizing messages, when the procedure has settled on the final size.
	host_invalidate(hwnd);
}

// Fetched anew for each use because SDL invalidates a window's surface when the window is resized.
// The result can be null even for an SDL window, if SDL fails.
SDL_Surface *window_surface(host_hwnd *hwnd)
{
	return (hwnd != nullptr && hwnd->sdl != nullptr) ? SDL_GetWindowSurface(hwnd->sdl) : nullptr;
}

// Only popup windows lose the border and the resizing that goes with it. Makes SDL calls, so it
// must run without the lock.
void apply_style(host_hwnd *hwnd, uint32_t style, uint32_t exstyle)
{
	if (hwnd->sdl == nullptr)
		return;
	const bool framed = (style & HOST_WS_POPUP) == 0;
	SDL_SetWindowBordered(hwnd->sdl, framed ? SDL_TRUE : SDL_FALSE);
	SDL_SetWindowResizable(hwnd->sdl, framed ? SDL_TRUE : SDL_FALSE);
	SDL_SetWindowAlwaysOnTop(hwnd->sdl, (exstyle & HOST_WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
}

} // anonymous namespace

/* ----- display ----- */

bool host_video_start()
{
	// Starts are not counted: after any number of them a single host_video_stop ends video.
	if (video_on)
		return true;
	// Window surfaces are plain memory shown by the window system, not
	// textures of a hidden OpenGL renderer.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	// Both hints are set before the video subsystem starts, since SDL reads them while
	// initialising or creating its surfaces.
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");   // SIGINT and SIGTERM are the program's own
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		video_error_text = SDL_GetError();
		return false;
	}
	// SDL falls back to its drivers without output when it finds no display;
	// they stand for a display only where they were asked for by name.
	const char *driver = SDL_GetCurrentVideoDriver();
	const char *asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
	if ((asked == nullptr || *asked == 0) && driver != nullptr &&
	    (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
	{
		// Undoes the successful start, leaving video off as after any other failure.
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		video_error_text = "no display is available";
		return false;
	}
	// Installed before video_on is set. Windows get an SDL window only once that flag is on, so
	// their events already pass through the filter.
	SDL_SetEventFilter(event_filter, nullptr);
	video_on = true;
	return true;
}

void host_video_stop()
{
	if (!video_on)
		return;
	// Removed first, so events raised during shutdown no longer turn into messages.
	SDL_SetEventFilter(nullptr, nullptr);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	// No key releases will arrive from SDL any more, so held keys are let go here.
	host_release_all_keys();
	video_on = false;
	pump_thread = 0;
}

bool host_video_started()
{
	return video_on;
}

// Read when a window is created; existing windows keep the kind they have.
void host_window_use_opengl(bool on)
{
	opengl_windows = on;
}

const char *host_video_error()
{
	return video_error_text.c_str();
}

/* ----- monitors ----- */

static int monitor_count()
{
	// With video off a single monitor is reported, and host_monitor_get_info gives it 640x480.
	return video_on ? std::max(SDL_GetNumVideoDisplays(), 0) : 1;
}

// Handles are the SDL display index plus one, which leaves 0 free. The walk ends early when func
// returns false.
void host_enum_monitors(bool (*func)(host_monitor monitor, void *param), void *param)
{
	const int count = monitor_count();
	for (int i = 0; i < count; i++)
		if (!func(host_monitor(i + 1), param))
			break;
}

bool host_monitor_get_info(host_monitor monitor, host_monitor_info *info)
{
	const int index = int(monitor) - 1;
	if (index < 0 || index >= monitor_count())
		return false;
	SDL_Rect bounds = { 0, 0, 640, 480 }, usable = bounds;
	if (video_on && (SDL_GetDisplayBounds(index, &bounds) != 0 || SDL_GetDisplayUsableBounds(index, &usable) != 0))
		return false;
	std::memset(info, 0, sizeof(*info));
	info->monitor = host_rect{ bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h };
	info->work = host_rect{ usable.x, usable.y, usable.x + usable.w, usable.y + usable.h };
	info->flags = index == 0 ? HOST_MONITOR_PRIMARY : 0;
	char name[32];
	std::snprintf(name, sizeof(name), "\\\\.\\DISPLAY%d", index + 1);
	// Runs up to and including the terminator. Plain widening is enough because the name is ASCII.
	for (size_t i = 0; i <= std::strlen(name); i++)
		info->device[i] = char16_t(name[i]);
	return true;
}

// Scores every monitor and keeps the highest score; on a tie the earlier one stays. Monitor 1 is
// returned if none can be queried.
host_monitor host_monitor_from_rect(const host_rect *rect)
{
	host_monitor best = 1;
	int64_t best_score = INT64_MIN;
	const int count = monitor_count();
	for (int i = 0; i < count; i++)
	{
		host_monitor_info info;
		if (!host_monitor_get_info(host_monitor(i + 1), &info))
			continue;
		const host_rect &m = info.monitor;
		const int64_t w = int64_t(std::min(rect->right, m.right)) - std::max(rect->left, m.left);
		const int64_t h = int64_t(std::min(rect->bottom, m.bottom)) - std::max(rect->top, m.top);
		// overlapping area; otherwise minus the distance between the centres
		int64_t score;
		if (w > 0 && h > 0)
			score = w * h;
		else
		{
			const int64_t dx = (int64_t(rect->left) + rect->right - m.left - m.right) / 2;
			const int64_t dy = (int64_t(rect->top) + rect->bottom - m.top - m.bottom) / 2;
			// The extra -1 keeps every monitor without overlap below zero, and so behind any that
			// overlaps. A rectangle from (700,0) to (900,200) against a 640x480 monitor at the
			// origin has dx 480 and dy -140, giving -250001.
			score = -(dx * dx + dy * dy) - 1;
		}
		if (score > best_score)
		{
			best_score = score;
			best = host_monitor(i + 1);
		}
	}
	return best;
}

host_monitor host_monitor_from_window(host_hwnd *hwnd)
{
	host_rect rect;
	host_get_window_rect(hwnd, &rect);
	return host_monitor_from_rect(&rect);
}

/* ----- threads and messages ----- */

uint32_t host_thread_id()
{
	// Numbers are handed out on first request and are this layer's own, not those of the operating
	// system.
	if (this_thread_id == 0)
		this_thread_id = next_thread_id++;
	return this_thread_id;
}

bool host_peek_message(host_msg *msg, bool remove)
{
	thread_queue *queue = current_queue();
	// Done before locking, since pumping runs the event filter, which takes the same lock.
	if (video_on && pumps_here())
		SDL_PumpEvents();
	std::unique_lock<std::mutex> lock(big_lock);
	// Sent messages run here even when the call goes on to report that nothing is posted, so a
	// thread that only peeks still answers its senders.
	handle_sent(lock, queue);
	if (queue->posted.empty())
		return false;
	*msg = queue->posted.front();
	if (remove)
		queue->posted.pop_front();
	return true;
}

void host_wait_message()
{
	// Returns once a posted message is available and leaves it queued. Sent messages are handled
	// along the way but do not end the wait.
	thread_queue *queue = current_queue();
	for (;;)
	{
		const bool pumping = video_on && pumps_here() && pump_thread.load() != 0;
		if (pumping)
			SDL_PumpEvents();
		std::unique_lock<std::mutex> lock(big_lock);
		handle_sent(lock, queue);
		// Tested under the same lock the wait releases, so a message posted in between cannot be
		// missed.
		if (!queue->posted.empty())
			return;
		// SDL cannot wake this wait: the thread that reads its events looks again shortly
		if (pumping)
			queue->cv.wait_for(lock, std::chrono::milliseconds(5));
		else
			queue->cv.wait(lock);
		handle_sent(lock, queue);
		if (!queue->posted.empty())
			return;
	}
}

bool host_get_message(host_msg *msg)
{
	while (!host_peek_message(msg, true))
		host_wait_message();
	// A quit message is removed and copied to msg as well, so the caller can still read the exit
	// code from wparam.
	return msg->message != HOST_WM_QUIT;
}

bool host_post_message(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	std::lock_guard<std::mutex> guard(big_lock);
	if (!valid_window(hwnd))
		return false;
	post_locked(hwnd, message, wparam, lparam);
	return true;
}

bool host_post_thread_message(uint32_t thread, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	std::lock_guard<std::mutex> guard(big_lock);
	for (thread_queue *queue : queues)
		if (queue->id == thread)
		{
			queue->posted.push_back(host_msg{ nullptr, message, wparam, lparam });
			queue->cv.notify_all();
			return true;
		}
	return false;
}

void host_post_quit_message(int code)
{
	thread_queue *queue = current_queue();
	std::lock_guard<std::mutex> guard(big_lock);
	// Joins the end of the queue, so messages posted earlier are delivered before the quit.
	queue->posted.push_back(host_msg{ nullptr, HOST_WM_QUIT, uintptr_t(code), 0 });
	queue->cv.notify_all();
}

intptr_t host_send_message(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	thread_queue *me = current_queue();
	const host_msg msg = { hwnd, message, wparam, lparam };
	std::unique_lock<std::mutex> lock(big_lock);
	if (!valid_window(hwnd))
		return 0;
	// The thread's own window is called directly; waiting for its own queue would not end. The
	// lock goes first because call_procedure takes it again.
	if (hwnd->owner == me)
	{
		lock.unlock();
		return call_procedure(msg);
	}
	sent_message s = { msg, 0, false, me };
	hwnd->owner->sent.push_back(&s);
	hwnd->owner->cv.notify_all();
	while (!s.done)
	{
		// Serving its own sent messages while waiting keeps two threads that send to each other
		// from deadlocking. The second test of done is needed because handle_sent releases the
		// lock, and the answer may have arrived, with its notification, in the meantime.
		handle_sent(lock, me);
		if (!s.done)
			me->cv.wait(lock);
	}
	return s.result;
}

intptr_t host_dispatch_message(const host_msg *msg)
{
	// Messages posted to a thread, the quit message among them, have no window and give 0.
	return msg->hwnd != nullptr ? call_procedure(*msg) : 0;
}

void host_window_pump_events()
{
	if (video_on && pumps_here())
		SDL_PumpEvents();
}

/* ----- events ----- */

host_msg_event *host_msg_event_create(bool manual_reset)
{
	return new host_msg_event{ manual_reset, false };
}

void host_msg_event_destroy(host_msg_event *event)
{
	delete event;
}

void host_msg_event_set(host_msg_event *event)
{
	std::lock_guard<std::mutex> guard(big_lock);
	event->signalled = true;
	// Waiters sleep on their own queue's condition variable and the event keeps no list of them,
	// so every queue is woken and each waiter checks for itself.
	for (thread_queue *queue : queues)
		queue->cv.notify_all();
}

void host_msg_event_reset(host_msg_event *event)
{
	std::lock_guard<std::mutex> guard(big_lock);
	event->signalled = false;
}

// Handles sent messages while it waits, so a thread blocked here does not stall its senders.
// Posted messages stay queued and SDL events are not pumped.
void host_msg_event_wait(host_msg_event *event)
{
	thread_queue *queue = current_queue();
	std::unique_lock<std::mutex> lock(big_lock);
	for (;;)
	{
		handle_sent(lock, queue);
		if (event->signalled)
		{
			// Consumed under the lock: when several threads wait, the first to get here takes the
			// signal and the others sleep on.
			if (!event->manual)
				event->signalled = false;
			return;
		}
		queue->cv.wait(lock);
	}
}

/* ----- windows ----- */

host_hwnd *host_create_window(const char *title, uint32_t style, uint32_t exstyle, int x, int y, int width, int height,
                              host_wndproc proc)
{
	thread_queue *owner = current_queue();
	// Applied to the recorded rectangle as well as to SDL, so a new window is at least 1x1.
	width = std::max(width, 1);
	height = std::max(height, 1);
	SDL_Window *sdl = nullptr;
	if (video_on)
	{
		// Created hidden, matching the record, whose visible flag starts false; host_show_window
		// reveals it.
		const uint32_t flags = (opengl_windows ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_HIDDEN | ((style & HOST_WS_POPUP) ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE) |
		                       ((exstyle & HOST_WS_EX_TOPMOST) ? SDL_WINDOW_ALWAYS_ON_TOP : 0);
		sdl = SDL_CreateWindow(title, x, y, width, height, flags);
		if (sdl == nullptr)
			return nullptr;
		uint32_t expected = 0;
		// Only succeeds while no thread holds the pump, so windows made later on other threads
		// leave it where it is.
		pump_thread.compare_exchange_strong(expected, host_thread_id());
	}
	host_hwnd *hwnd = new host_hwnd();
	hwnd->proc = proc;
	hwnd->owner = owner;
	hwnd->sdl = sdl;
	hwnd->sdlid = sdl != nullptr ? SDL_GetWindowID(sdl) : 0;
	hwnd->rect = host_rect{ x, y, x + width, y + height };
	hwnd->style = style;
	hwnd->exstyle = exstyle;
	hwnd->title = title != nullptr ? title : "";
	// SDL may report the initial size as a resize; listing it here keeps that from passing for a
	// user action.
	if (sdl != nullptr)
		hwnd->pending_sizes.emplace_back(width, height);
	std::lock_guard<std::mutex> guard(big_lock);
	windows.push_back(hwnd);
	return hwnd;
}

void host_destroy_window(host_hwnd *hwnd)
{
	{
		std::lock_guard<std::mutex> guard(big_lock);
		if (!valid_window(hwnd))
			return;
	}
	// Sent while the window is still valid, so its procedure can use the window one last time. It
	// runs on the owner's thread, and this call waits for it.
	host_send_message(hwnd, HOST_WM_DESTROY, 0, 0);
	host_menu_bar_attach(hwnd, nullptr, nullptr);
	SDL_Window *sdl;
	{
		std::lock_guard<std::mutex> guard(big_lock);
		// From here on valid_window fails, so a message still waiting in a sent queue returns 0
		// instead of reaching the procedure.
		windows.erase(std::remove(windows.begin(), windows.end(), hwnd), windows.end());
		// Left queued, these would carry a dangling pointer, and a new window allocated at the
		// same address could receive them.
		for (thread_queue *queue : queues)
			queue->posted.erase(std::remove_if(queue->posted.begin(), queue->posted.end(),
			                                   [hwnd](const host_msg &m) { return m.hwnd == hwnd; }),
			                    queue->posted.end());
		sdl = hwnd->sdl;
		if (confined_window == hwnd)
			confined_window = nullptr;
		// With the last window gone the pump is free, and the thread that creates the next SDL
		// window takes it.
		if (windows.empty())
			pump_thread = 0;
	}
	// Called after the lock is released, because destroying a window can raise events that enter
	// the filter.
	if (sdl != nullptr)
		SDL_DestroyWindow(sdl);
	delete hwnd;
}

bool host_is_window(host_hwnd *hwnd)
{
	std::lock_guard<std::mutex> guard(big_lock);
	return valid_window(hwnd);
}

void host_set_window_data(host_hwnd *hwnd, void *data)
{
	std::lock_guard<std::mutex> guard(big_lock);
	hwnd->data = data;
}

void *host_get_window_data(host_hwnd *hwnd)
{
	std::lock_guard<std::mutex> guard(big_lock);
	return hwnd->data;
}

void host_get_window_rect(host_hwnd *hwnd, host_rect *rect)
{
	std::lock_guard<std::mutex> guard(big_lock);
	*rect = hwnd->rect;
}

void host_get_client_rect(host_hwnd *hwnd, host_rect *rect)
{
	std::lock_guard<std::mutex> guard(big_lock);
	*rect = host_rect{ 0, 0, hwnd->rect.right - hwnd->rect.left, hwnd->rect.bottom - hwnd->rect.top };
}

// Updates the record under the lock, then passes the changes on to SDL without it. A window
// without an SDL window stops after the record.
void host_set_window_pos(host_hwnd *hwnd, host_zorder zorder, int x, int y, int width, int height, uint32_t flags)
{
	bool visible;
	uint32_t style, exstyle;
	{
		std::lock_guard<std::mutex> guard(big_lock);
		host_rect &r = hwnd->rect;
		// A suppressed part is filled from the record, so the new rectangle keeps it unchanged.
		if (flags & HOST_SWP_NOMOVE)
		{
			x = r.left;
			y = r.top;
		}
		if (flags & HOST_SWP_NOSIZE)
		{
			width = r.right - r.left;
			height = r.bottom - r.top;
		}
		width = std::max(width, 0);
		height = std::max(height, 0);
		r = host_rect{ x, y, x + width, y + height };
		visible = hwnd->visible;
		style = hwnd->style;
		exstyle = hwnd->exstyle;
	}
	if (hwnd->sdl == nullptr)
		return;
	// host_set_window_style only records the bits; this flag is what makes them reach SDL.
	if (flags & HOST_SWP_FRAMECHANGED)
		apply_style(hwnd, style, exstyle);
	if (!(flags & HOST_SWP_NOMOVE))
		SDL_SetWindowPosition(hwnd->sdl, x, y);
	if (!(flags & HOST_SWP_NOSIZE))
	{
		int oldwidth, oldheight;
		SDL_GetWindowSize(hwnd->sdl, &oldwidth, &oldheight);
		// The record may hold a zero size, but SDL windows need at least one pixel each way.
		const int sdlwidth = std::max(width, 1), sdlheight = std::max(height, 1);
		if (oldwidth != sdlwidth || oldheight != sdlheight)
		{
			{
				std::lock_guard<std::mutex> guard(big_lock);
				// Noted before SDL_SetWindowSize, which may report the new size from within the
				// call. Requests equal to SDL's current size are skipped above, as they might get
				// no report and would linger in the list.
				hwnd->pending_sizes.emplace_back(sdlwidth, sdlheight);
				// Bounds the list when reports fail to come; the oldest request is forgotten
				// first.
				if (hwnd->pending_sizes.size() > 16)
					hwnd->pending_sizes.erase(hwnd->pending_sizes.begin());
			}
			SDL_SetWindowSize(hwnd->sdl, sdlwidth, sdlheight);
		}
	}
	if (!(flags & HOST_SWP_NOZORDER))
	{
		if (zorder == HOST_Z_TOPMOST)
			SDL_SetWindowAlwaysOnTop(hwnd->sdl, SDL_TRUE);
		// A hidden window is not raised, which could otherwise hand it the focus.
		if ((zorder == HOST_Z_TOP || zorder == HOST_Z_TOPMOST) && visible)
			SDL_RaiseWindow(hwnd->sdl);
	}
}

namespace {

std::mutex classes_lock;
// Built on first use, so a registration made during static initialisation finds a constructed map.
// Callers hold classes_lock, which is separate from the window lock.
std::map<std::string, host_wndproc> &classes()
{
	static std::map<std::string, host_wndproc> table;
	return table;
}

} // namespace

bool host_register_class(const char *name, host_wndproc proc)
{
	if (name == nullptr || name[0] == 0 || proc == nullptr)
		return false;
	std::lock_guard<std::mutex> guard(classes_lock);
	// The first registration of a name stays in force; a repeat returns false and changes nothing.
	return classes().emplace(name, proc).second;
}

host_wndproc host_class_proc(const char *name)
{
	if (name == nullptr)
		return nullptr;
	std::lock_guard<std::mutex> guard(classes_lock);
	auto it = classes().find(name);
	return it != classes().end() ? it->second : nullptr;
}

void host_set_window_text(host_hwnd *hwnd, const char *text)
{
	SDL_Window *sdl;
	{
		std::lock_guard<std::mutex> guard(big_lock);
		if (!valid_window(hwnd))
			return;
		hwnd->title = text != nullptr ? text : "";
		sdl = hwnd->sdl;
	}
	if (sdl != nullptr)
		SDL_SetWindowTitle(sdl, text != nullptr ? text : "");
}

std::string host_get_window_text(host_hwnd *hwnd)
{
	std::lock_guard<std::mutex> guard(big_lock);
	return valid_window(hwnd) ? hwnd->title : std::string();
}

void host_set_window_style(host_hwnd *hwnd, uint32_t style, uint32_t exstyle)
{
	std::lock_guard<std::mutex> guard(big_lock);
	hwnd->style = style;
	hwnd->exstyle = exstyle;
}

uint32_t host_get_window_style(host_hwnd *hwnd)
{
	std::lock_guard<std::mutex> guard(big_lock);
	return hwnd->style;
}

uint32_t host_get_window_exstyle(host_hwnd *hwnd)
{
	std::lock_guard<std::mutex> guard(big_lock);
	return hwnd->exstyle;
}

void host_show_window(host_hwnd *hwnd, bool show)
{
	{
		std::lock_guard<std::mutex> guard(big_lock);
		hwnd->visible = show;
	}
	if (hwnd->sdl == nullptr)
		return;
	if (show)
		SDL_ShowWindow(hwnd->sdl);
	else
		SDL_HideWindow(hwnd->sdl);
}

bool host_is_window_visible(host_hwnd *hwnd)
{
	std::lock_guard<std::mutex> guard(big_lock);
	return hwnd->visible;
}

bool host_is_iconic(host_hwnd *hwnd)
{
	return hwnd->sdl != nullptr && (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

void host_set_foreground_window(host_hwnd *hwnd)
{
	if (hwnd != nullptr && hwnd->sdl != nullptr && host_is_window_visible(hwnd))
		SDL_RaiseWindow(hwnd->sdl);
}

// Leaves the rectangle as it is: window rectangles here follow SDL's sizes, which cover the client
// area without the frame.
void host_adjust_window_rect(host_rect *, uint32_t, bool, uint32_t) {}

void host_invalidate(host_hwnd *hwnd)
{
	std::lock_guard<std::mutex> guard(big_lock);
	if (valid_window(hwnd) && !hwnd->paint_queued)
	{
		hwnd->paint_queued = true;
		post_locked(hwnd, HOST_WM_PAINT, 0, 0);
	}
}

void *host_window_sdl(host_hwnd *hwnd)
{
	return hwnd != nullptr ? hwnd->sdl : nullptr;
}

host_hwnd *host_window_from_sdl(void *sdlwindow)
{
	std::lock_guard<std::mutex> guard(big_lock);
	for (host_hwnd *hwnd : windows)
		if (hwnd->sdl == sdlwindow)
			return hwnd;
	return nullptr;
}

/* ----- drawing ----- */

void host_capture_pointer(bool on)
{
	if (video_on)
		SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

host_hwnd *host_get_focus_window()
{
	return video_on ? host_window_from_sdl(SDL_GetKeyboardFocus()) : nullptr;
}

void host_window_want_keys(host_hwnd *hwnd, bool on)
{
	std::lock_guard<std::mutex> guard(big_lock);
	if (valid_window(hwnd))
		hwnd->want_keys = on;
}

void host_window_fill_black(host_hwnd *hwnd)
{
	SDL_Surface *surface = window_surface(hwnd);
	if (surface == nullptr)
		return;
	SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
	SDL_UpdateWindowSurface(hwnd->sdl);
}

void host_window_present_xrgb(host_hwnd *hwnd, const uint32_t *pixels, int width, int height, int pitch)
{
	SDL_Surface *surface = window_surface(hwnd);
	if (surface == nullptr)
		return;
	// Copies only the part both sides share, without scaling; a larger window keeps its old pixels
	// elsewhere. Pitch counts pixels, hence the factor of 4 for SDL.
	const int w = std::min(width, surface->w), h = std::min(height, surface->h);
	if (w > 0 && h > 0)
	{
		SDL_LockSurface(surface);
		SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, pixels, pitch * 4, surface->format->format, surface->pixels,
		                  surface->pitch);
		SDL_UnlockSurface(surface);
	}
	SDL_UpdateWindowSurface(hwnd->sdl);
}

bool host_window_read_pixels(host_hwnd *hwnd, uint32_t *pixels, int width, int height, int pitch)
{
	SDL_Surface *surface = window_surface(hwnd);
	if (surface == nullptr)
		return false;
	// Blacks out the whole destination first, so any part beyond the window's surface reads as 0.
	for (int y = 0; y < height; y++)
		std::memset(pixels + size_t(y) * size_t(pitch), 0, size_t(width) * 4);
	const int w = std::min(width, surface->w), h = std::min(height, surface->h);
	if (w > 0 && h > 0)
	{
		SDL_LockSurface(surface);
		SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch, SDL_PIXELFORMAT_RGB888, pixels,
		                  pitch * 4);
		SDL_UnlockSurface(surface);
	}
	// The top byte is unused in this format and its content after conversion is not dependable;
	// clearing it leaves plain 0x00RRGGBB values.
	for (int y = 0; y < h; y++)
		for (int x = 0; x < w; x++)
			pixels[size_t(y) * size_t(pitch) + size_t(x)] &= 0x00ffffff;
	return true;
}

/* ----- miscellaneous ----- */

uint32_t host_tick_count_ms()
{
	using namespace std::chrono;
	// Wraps to 0 after 2^32 ms, about 49.7 days. Unsigned subtraction of two readings still gives
	// the right interval across one wrap.
	return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t host_double_click_time_ms()
{
	return 500;
}

bool host_ctrl_key_down()
{
	return video_on && (SDL_GetModState() & KMOD_CTRL) != 0;
}

void host_cursor_show(bool show)
{
	if (video_on)
		SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void host_cursor_confine(host_hwnd *hwnd)
{
	host_hwnd *previous;
	{
		std::lock_guard<std::mutex> guard(big_lock);
		previous = confined_window;
		// Null or an already destroyed window means no confinement. The swap happens under the
		// lock, and the SDL calls follow once it is released.
		confined_window = valid_window(hwnd) ? hwnd : nullptr;
		hwnd = confined_window;
	}
	if (previous != nullptr && previous != hwnd && previous->sdl != nullptr)
		SDL_SetWindowMouseGrab(previous->sdl, SDL_FALSE);
	if (hwnd != nullptr && hwnd->sdl != nullptr)
		SDL_SetWindowMouseGrab(hwnd->sdl, SDL_TRUE);
}

void host_cursor_get_pos(int *x, int *y)
{
	*x = *y = 0;
	if (video_on)
		SDL_GetGlobalMouseState(x, y);
}

void host_cursor_set_pos(int x, int y)
{
	if (video_on)
		SDL_WarpMouseGlobal(x, y);
}
