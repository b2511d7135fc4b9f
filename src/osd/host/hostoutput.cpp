// hostoutput.cpp - the local message transport over a UNIX-domain socket.
#include "osd/host/hostoutput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Registered messages take numbers from here up in order of registration, so the third name
// becomes 0xc002. HOST_WM_COPYDATA lies below the range, which keeps the built-in message apart
// from table entries.
constexpr uint32_t FIRST_MESSAGE = 0xc000;
constexpr int MAX_MESSAGES = 64;
constexpr size_t MAX_NAME = 255;
// Four 32-bit fields and the length byte make 4 * 4 + 1 = 17. The size field leaves out its own 4
// bytes, hence the HEADER_SIZE - 4 = 13 in the frame checks.
constexpr size_t HEADER_SIZE = 17;            // size field, window, wparam, lparam, name length
constexpr size_t MAX_INCOMING = 512;          // a message from a program carries no data worth more
constexpr size_t MAX_BACKLOG = 64 * 1024;     // unread bytes before a program is dropped
constexpr int MAX_WINDOWS = 16;
// Handles start above BROADCAST (0xffff) and return here after wrapping, so no window of this
// process can be mistaken for the broadcast value.
constexpr uint32_t FIRST_WINDOW = 0x10001;
constexpr uint32_t BROADCAST = 0xffff;
constexpr char COPYDATA_NAME[] = "WM_COPYDATA";
constexpr char RESULT_NAME[] = "result";

// One connection slot, free while fd is negative. Slots are reused, so code that calls the window
// procedure must compare serial as well as fd afterwards to know it still has the same program.
struct peer
{
	int         fd = -1;
	uint32_t    serial = 0;                   // never reused: stale windows reach nobody
	// Between reads inbuf starts on a frame boundary and holds only the unfinished tail of the
	// last read.
	size_t      inlen = 0;
	uint8_t     inbuf[MAX_INCOMING];
	std::string outbuf;                       // written frames the socket did not take yet
};

struct window_slot
{
	uint32_t handle;                          // 0 when free
	void *   data;
};

std::string message_names[MAX_MESSAGES];
int message_count;

std::string class_name;
host_window_proc class_proc;
int listen_fd = -1;
std::string endpoint_path;
dev_t endpoint_dev;
ino_t endpoint_ino;
pid_t endpoint_owner;                          // a forked child leaves the endpoint alone
bool exit_hooked;

peer peers[HOST_OUTPUT_MAX_PEERS];
uint32_t next_serial = 1;
window_slot windows[MAX_WINDOWS];
uint32_t next_window = FIRST_WINDOW;

void put32(uint8_t *dest, uint32_t value)
{
	dest[0] = uint8_t(value);
	dest[1] = uint8_t(value >> 8);
	dest[2] = uint8_t(value >> 16);
	dest[3] = uint8_t(value >> 24);
}

uint32_t get32(const uint8_t *src)
{
	return uint32_t(src[0]) | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16) | (uint32_t(src[3]) << 24);
}

const char *message_name(uint32_t message)
{
	if (message == HOST_WM_COPYDATA)
		return COPYDATA_NAME;
	if (message >= FIRST_MESSAGE && message < FIRST_MESSAGE + uint32_t(message_count))
		return message_names[message - FIRST_MESSAGE].c_str();
	return nullptr;
}

// Returns 0 for an unknown name, which dispatch_frame answers without calling the procedure. The
// length is passed in because names inside a frame have no terminator.
uint32_t message_number(const char *name, size_t length)
{
	for (int index = 0; index < message_count; index++)
		if (message_names[index].size() == length && std::memcmp(message_names[index].data(), name, length) == 0)
			return FIRST_MESSAGE + uint32_t(index);
	if (length == sizeof(COPYDATA_NAME) - 1 && std::memcmp(name, COPYDATA_NAME, length) == 0)
		return HOST_WM_COPYDATA;
	return 0;
}

// Harmless on a slot that is already free. The serial stays, but find_peer also wants an open fd,
// so windows of the dropped program stop resolving at once.
void drop_peer(peer &p)
{
	if (p.fd >= 0)
		close(p.fd);
	p.fd = -1;
	p.inlen = 0;
	// Swapping with an empty string releases the backlog's memory, where clear() could keep its
	// capacity for an idle slot.
	std::string().swap(p.outbuf);
}

// Writes what the socket takes now; false when the program is gone.
bool flush_peer(peer &p)
{
	while (!p.outbuf.empty())
	{
		// MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
		// end the process by default.
		const ssize_t sent = send(p.fd, p.outbuf.data(), p.outbuf.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
		if (sent < 0)
		{
			if (errno == EINTR)
				continue;
			// A full socket is no failure: the rest stays in outbuf and the next write_frame or
			// host_output_dispatch tries again.
			return errno == EAGAIN || errno == EWOULDBLOCK;
		}
		p.outbuf.erase(0, size_t(sent));
	}
	return true;
}

// May drop the peer, so callers check p.fd afterwards to learn whether it survived. The frame is
// queued behind any earlier backlog, which keeps frames in order even when the socket takes only
// part of them.
void write_frame(peer &p, uint32_t window, const char *name, uint32_t wparam, uint32_t lparam, const void *data,
                 uint32_t size)
{
	const size_t namelen = std::strlen(name);
	uint8_t header[HEADER_SIZE + MAX_NAME];
	put32(header, uint32_t(HEADER_SIZE - 4 + namelen + size));
	put32(header + 4, window);
	put32(header + 8, wparam);
	put32(header + 12, lparam);
	header[16] = uint8_t(namelen);
	std::memcpy(header + HEADER_SIZE, name, namelen);

	// The new frame counts towards the limit in full. With nothing waiting, a WM_COPYDATA block
	// may have at most 65536 - 17 - 11 = 65508 bytes; a larger one disconnects the program.
	if (p.outbuf.size() + HEADER_SIZE + namelen + size > MAX_BACKLOG)
	{
		// the program stopped reading
		drop_peer(p);
		return;
	}
	p.outbuf.append(reinterpret_cast<const char *>(header), HEADER_SIZE + namelen);
	if (size != 0)
		p.outbuf.append(static_cast<const char *>(data), size);
	if (!flush_peer(p))
		drop_peer(p);
}

peer *find_peer(uint32_t serial)
{
	for (peer &p : peers)
		if (p.fd >= 0 && p.serial == serial)
			return &p;
	return nullptr;
}

window_slot *find_window(host_window window)
{
	// Free slots have handle 0, so 0 must not reach the search. A value with upper bits set
	// belongs to a connected program, and cutting it to 32 bits could match a local window by
	// accident.
	if (window == 0 || (window >> 32) != 0)
		return nullptr;
	for (window_slot &slot : windows)
		if (slot.handle == uint32_t(window))
			return &slot;
	return nullptr;
}

// A real directory of this user that nobody else may enter, made when
// missing.
bool private_directory(const std::string &path)
{
	// An existing directory is accepted at this point and judged by the checks below, the same as
	// one just made.
	if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
		return false;
	struct stat st;
	// lstat does not follow a symbolic link, so a link at this path fails the S_ISDIR test even
	// when it points to a suitable directory.
	if (lstat(path.c_str(), &st) != 0)
		return false;
	return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

bool open_endpoint(const char *classname)
{
	char path[sizeof(sockaddr_un::sun_path)];
	if (!host_output_endpoint_path(classname, path, sizeof(path)))
		return false;

	sockaddr_un addr{};
	addr.sun_family = AF_UNIX;
	std::memcpy(addr.sun_path, path, std::strlen(path) + 1);

	const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return false;

	struct stat st;
	if (lstat(path, &st) == 0)
	{
		// Only a socket that nobody answers on is left over; take its place.
		if (!S_ISSOCK(st.st_mode))
		{
			close(fd);
			return false;
		}
		// The probe never waits: an owner too busy to take it (its queue
		// full) is alive all the same.
		const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
		// When no probe socket can be made, the endpoint counts as live, so the existing socket
		// file is left alone.
		bool live = probe < 0;
		if (probe >= 0)
		{
			int result;
			do
				result = connect(probe, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
			while (result != 0 && errno == EINTR);
			live = result == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINPROGRESS;
			close(probe);
		}
		if (live || unlink(path) != 0)
		{
			close(fd);
			return false;
		}
	}

	// The mode is set before listen, so no program can connect while the file still has the
	// permissions bind gave it. The last lstat records the identity that host_output_close
	// compares before unlinking.
	if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || chmod(path, 0600) != 0 ||
	    listen(fd, 8) != 0 || lstat(path, &st) != 0)
	{
		close(fd);
		unlink(path);
		return false;
	}
	listen_fd = fd;
	endpoint_path = path;
	endpoint_dev = st.st_dev;
	endpoint_ino = st.st_ino;
	endpoint_owner = getpid();
	return true;
}

void close_at_exit()
{
	host_output_close();
}

// Takes connections until accept4 reports that none is waiting or fails. Refused programs are
// closed inside the loop, so they do not hold up those queued behind them.
void accept_peers()
{
	for (;;)
	{
		const int fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
		if (fd < 0)
		{
			if (errno == EINTR)
				continue;
			return;
		}

		ucred cred{};
		socklen_t credlen = sizeof(cred);
		peer *slot = nullptr;
		// The kernel supplies these credentials, so the user check does not rely on anything the
		// program sends.
		if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &credlen) == 0 && credlen == sizeof(cred) &&
		    cred.uid == geteuid())
		{
			for (peer &p : peers)
				if (p.fd < 0)
				{
					slot = &p;
					break;
				}
		}
		if (slot == nullptr)
		{
			// another user, or no room
			close(fd);
			continue;
		}
		slot->fd = fd;
		slot->serial = next_serial++;
		slot->inlen = 0;
		slot->outbuf.clear();

		// The serial goes in the upper half and BROADCAST in the lower: serial 2 gives
		// 0x20000ffff. Posting to it reaches that one program.
		const host_window peerwindow = (host_window(slot->serial) << 32) | BROADCAST;
		// A procedure may post to the newcomer and thereby drop it, so fd is tested again before
		// each window is told.
		for (const window_slot &window : windows)
			if (window.handle != 0 && slot->fd >= 0)
				class_proc(window.handle, HOST_WM_PEER_CONNECTED, uintptr_t(peerwindow), 0);
	}
}

// Hands one frame to its window and answers with the result.
void dispatch_frame(peer &p, const uint8_t *frame)
{
	const uint32_t target = get32(frame);
	const uint32_t wparam = get32(frame + 4);
	// The cast through int32_t keeps the sign, so 0xffffffff arrives at the procedure as -1.
	const int32_t lparam = int32_t(get32(frame + 8));
	const size_t namelen = frame[12];
	const uint32_t message = message_number(reinterpret_cast<const char *>(frame + 13), namelen);
	const uint32_t serial = p.serial;

	intptr_t result = 0;
	if (message != 0 && find_window(target) != nullptr)
	{
		// Ties the sender's handle to its connection: wparam 0x50 from serial 3 becomes
		// 0x300000050, which host_post_message can take directly as a reply target.
		const host_window from = (host_window(serial) << 32) | wparam;
		result = class_proc(target, message, uintptr_t(from), lparam);
	}
	// the procedure may have dropped this program meanwhile
	if (p.fd >= 0 && p.serial == serial)
		write_frame(p, target, RESULT_NAME, 0, uint32_t(result), nullptr, 0);
}

// Reads what has arrived and handles every complete frame; false when the
// program hung up or broke the framing.
bool service_peer(peer &p)
{
	const uint32_t serial = p.serial;
	// The buffer has room here, because the leftover is an incomplete frame and a complete one
	// fits in MAX_INCOMING. A full buffer would make recv return 0, which reads as a hang-up.
	const ssize_t got = recv(p.fd, p.inbuf + p.inlen, sizeof(p.inbuf) - p.inlen, MSG_DONTWAIT);
	if (got == 0)
		return false;
	if (got < 0)
		return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
	p.inlen += size_t(got);

	size_t pos = 0;
	while (p.inlen - pos >= 4)
	{
		const uint32_t size = get32(p.inbuf + pos);
		// The size must cover the 13 fixed bytes and fit the buffer together with its own field,
		// so 13 to 508 is accepted. A larger frame could never be completed here.
		if (size < HEADER_SIZE - 4 || size > MAX_INCOMING - 4)
			return false;
		if (p.inlen - pos - 4 < size)
			break;
		const uint8_t *frame = p.inbuf + pos + 4;
		// The name must lie within the frame: size 19 leaves 19 - 13 = 6 bytes, enough for a
		// six-letter name. Bytes after the name are skipped.
		if (frame[12] == 0 || frame[12] > size - (HEADER_SIZE - 4))
			return false;
		dispatch_frame(p, frame);
		// A dropped slot has had its buffer reset and may serve another program, so the parse
		// position no longer applies. Returning true keeps host_output_dispatch from dropping it
		// again.
		if (p.fd < 0 || p.serial != serial)
			return true;   // dropped while answering
		pos += 4 + size;
	}
	std::memmove(p.inbuf, p.inbuf + pos, p.inlen - pos);
	p.inlen -= pos;
	return true;
}

} // anonymous namespace

uint32_t host_register_message(const char *name)
{
	const size_t length = name != nullptr ? std::strlen(name) : 0;
	if (length == 0 || length > MAX_NAME)
		return 0;
	const uint32_t existing = message_number(name, length);
	// Only a table entry counts as registered. The built-in WM_COPYDATA number is below the range,
	// so registering that name adds an entry, which message_number then finds first.
	if (existing >= FIRST_MESSAGE)
		return existing;
	if (message_count == MAX_MESSAGES)
		return 0;
	message_names[message_count] = name;
	return FIRST_MESSAGE + uint32_t(message_count++);
}

bool host_output_endpoint_path(const char *classname, char *buffer, size_t size)
{
	std::string dir;
	const char *runtime = std::getenv("XDG_RUNTIME_DIR");
	struct stat st;
	// A relative or missing runtime directory is not an error; it selects the fallback under /tmp.
	if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
		dir = runtime;
	else
	{
		dir = "/tmp/drux-" + std::to_string(geteuid());
		if (!private_directory(dir))
			return false;
	}
	if (classname == nullptr || classname[0] == 0 || std::strchr(classname, '/') != nullptr)
		return false;
	const std::string path = dir + "/" + classname;
	if (path.size() + 1 > size || path.size() + 1 > sizeof(sockaddr_un::sun_path))
		return false;
	std::memcpy(buffer, path.c_str(), path.size() + 1);
	return true;
}

bool host_register_window_class(const char *classname, host_window_proc proc)
{
	// The endpoint is opened last, so a second class or a null procedure leaves no socket behind.
	// It also rejects a null or empty class name before the name is stored.
	if (class_proc != nullptr || proc == nullptr || !open_endpoint(classname))
		return false;
	class_name = classname;
	class_proc = proc;
	if (!exit_hooked)
	{
		std::atexit(close_at_exit);
		exit_hooked = true;
	}
	return true;
}

host_window host_create_window()
{
	if (class_proc == nullptr)
		return 0;
	for (window_slot &slot : windows)
		if (slot.handle == 0)
		{
			slot.handle = next_window++;
			if (next_window == 0)
				next_window = FIRST_WINDOW;
			slot.data = nullptr;
			return slot.handle;
		}
	return 0;
}

void host_destroy_window(host_window window)
{
	// Clears the slot for reuse; whatever data points to remains the caller's to free.
	window_slot *slot = find_window(window);
	if (slot != nullptr)
		*slot = window_slot{};
}

void host_set_window_data(host_window window, void *data)
{
	window_slot *slot = find_window(window);
	if (slot != nullptr)
		slot->data = data;
}

void *host_get_window_data(host_window window)
{
	const window_slot *slot = find_window(window);
	return slot != nullptr ? slot->data : nullptr;
}

bool host_post_message(host_window target, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	const char *name = message_name(message);
	if (name == nullptr)
		return false;
	if (target == HOST_WINDOW_BROADCAST)
	{
		bool any = false;
		for (peer &p : peers)
			if (p.fd >= 0)
			{
				// Only the low 32 bits of wparam travel. A program's window 0x300000050 goes out
				// as 0x50, the handle that program itself uses.
				write_frame(p, BROADCAST, name, uint32_t(wparam), uint32_t(lparam), nullptr, 0);
				any = true;
			}
		return any;
	}
	peer *p = find_peer(uint32_t(target >> 32));
	if (p == nullptr)
		return false;
	write_frame(*p, uint32_t(target), name, uint32_t(wparam), uint32_t(lparam), nullptr, 0);
	return p->fd >= 0;
}

bool host_send_copydata(host_window target, host_window from, uint32_t dwdata, const void *data, uint32_t size)
{
	peer *p = find_peer(uint32_t(target >> 32));
	if (p == nullptr)
		return false;
	write_frame(*p, uint32_t(target), COPYDATA_NAME, uint32_t(from), dwdata, data, size);
	return p->fd >= 0;
}

void host_output_dispatch()
{
	if (listen_fd < 0)
		return;
	accept_peers();
	for (peer &p : peers)
	{
		if (p.fd < 0)
			continue;
		// Sends the old backlog before reading, so a program that has resumed reading gains room
		// before new results are queued for it.
		if (!flush_peer(p) || !service_peer(p))
			drop_peer(p);
	}
}

// Registered message names and the serial and window counters survive, so a class can be
// registered again and numbers already handed out keep their meaning.
void host_output_close()
{
	for (peer &p : peers)
		drop_peer(p);
	if (listen_fd >= 0)
	{
		close(listen_fd);
		listen_fd = -1;
		// remove the endpoint only when it is still the one this process made
		struct stat st;
		// A forked child shares these variables but has another pid, and a file since replaced by
		// another process differs in device or inode; in both cases the path is left in place.
		if (getpid() == endpoint_owner && lstat(endpoint_path.c_str(), &st) == 0 && st.st_dev == endpoint_dev &&
		    st.st_ino == endpoint_ino)
			unlink(endpoint_path.c_str());
	}
	endpoint_path.clear();
	class_name.clear();
	class_proc = nullptr;
	for (window_slot &slot : windows)
		slot = window_slot{};
}
