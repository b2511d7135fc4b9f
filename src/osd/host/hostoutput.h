// hostoutput.h - a local message transport for talking to other programs of
// the same user: hidden message windows, registered message names and
// posted messages, carried over a UNIX-domain stream socket.
//
// The process registers one window class; its endpoint is a socket named
// after the class in the user's runtime directory ($XDG_RUNTIME_DIR, else
// /tmp/drux-<uid>, made with mode 0700), with mode 0600. Each program that
// connects is checked to run as the same user and refused otherwise.
//
// Every message travels as one frame, all fields little-endian:
//
//   u32  size      bytes that follow this field (13 + name length + data)
//   u32  window    the window the message is for
//   u32  wparam
//   u32  lparam
//   u8   name length (1-255), then the message name (no terminator)
//   ...  data      (WM_COPYDATA only: the data block; lparam is dwData)
//
// Messages from this process name the receiving program's window (0xFFFF
// for a broadcast); messages from a program name one of this process's
// windows, and any window handle in their wparam is taken as a window of
// that same program. Each message a program sends gets one frame named
// "result" back, with lparam the window procedure's result (0 when no window
// handled it), after whatever the procedure sent meanwhile.
//
// Nothing here waits on another program: frames are written without
// blocking, and a program whose backlog of unread frames grows past a limit,
// or that sends a malformed frame, is disconnected. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

// A window: this process's own windows are below 2^32; a program's window
// carries the program's connection in its upper 32 bits.
typedef uint64_t host_window;

typedef intptr_t (*host_window_proc)(host_window window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Posting to this reaches every connected program.
#define HOST_WINDOW_BROADCAST   host_window(0xffff)

#define HOST_WM_COPYDATA        0x004a
// Delivered to each window when a program connects; wparam is that
// program's broadcast window, so that the window can introduce itself.
#define HOST_WM_PEER_CONNECTED  0x8001

// At most this many programs are connected at once; more are refused.
#define HOST_OUTPUT_MAX_PEERS   32

// The message number for a name (0xC000-0xFFFF), the same for the same name
// throughout the process; 0 when the name is empty, too long or the table
// is full.
uint32_t host_register_message(const char *name);

// The endpoint path for a class name into the buffer; false when the
// runtime directory is unusable or the path does not fit. The fallback
// directory is created when missing and refused unless it is a real
// directory of this user that nobody else may enter.
bool host_output_endpoint_path(const char *classname, char *buffer, size_t size);

// Registers the class and opens its endpoint. False when a class is
// registered already, or the endpoint cannot be opened (another live
// process holds it, or the directory is unusable).
bool host_register_window_class(const char *classname, host_window_proc proc);

// A new window of the registered class, 0 without a class. Windows live
// until destroyed; messages for a destroyed window are answered with 0.
host_window host_create_window();
void host_destroy_window(host_window window);
void host_set_window_data(host_window window, void *data);
void *host_get_window_data(host_window window);

// Queues a message for a program's window (or HOST_WINDOW_BROADCAST, or a
// program's broadcast window). False when no connected program has it.
bool host_post_message(host_window target, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Sends a WM_COPYDATA block to a program's window; the block is copied.
bool host_send_copydata(host_window target, host_window from, uint32_t dwdata, const void *data, uint32_t size);

// Accepts waiting programs and hands every complete message received to its
// window's procedure. Called from the main thread's message processing.
void host_output_dispatch();

// Disconnects every program and removes the endpoint; the class and its
// windows are forgotten. Also run at process exit.
void host_output_close();
