// SPDX-License-Identifier: MIT
/* A weston module for tests: one seat with a pointer and a keyboard, driven
 * by lines written to the FIFO named by QUIDLET_INPUT_FIFO. The headless
 * backend has no input devices, and a client only gets popup grabs, focus
 * and keys from real seat events.
 *
 *   move X Y       pointer to (X, Y) in compositor coordinates
 *   down B, up B   button B (evdev code, 272 = left) pressed, released
 *   key K          key K (evdev code) pressed and released
 *   keydown K, keyup K   key K pressed, released
 */

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston/libweston.h>
#include <wayland-server-core.h>

/* Exported by libweston 10 but declared only in its private backend header. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec, const char *seat_name);
int weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time, double x, double y);
void notify_button(struct weston_seat *seat, const struct timespec *time, int32_t button,
		   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
		enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct test_input {
	struct weston_seat seat;
	int fd;
	char line[256];
	size_t used;
};

static void
run_command(struct test_input *input, const char *line)
{
	struct timespec now;
	double x, y;
	int code;

	clock_gettime(CLOCK_MONOTONIC, &now);
	if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
		notify_motion_absolute(&input->seat, &now, x, y);
		notify_pointer_frame(&input->seat);
	} else if (sscanf(line, "down %d", &code) == 1) {
		notify_button(&input->seat, &now, code, WL_POINTER_BUTTON_STATE_PRESSED);
		notify_pointer_frame(&input->seat);
	} else if (sscanf(line, "up %d", &code) == 1) {
		notify_button(&input->seat, &now, code, WL_POINTER_BUTTON_STATE_RELEASED);
		notify_pointer_frame(&input->seat);
	} else if (sscanf(line, "keydown %d", &code) == 1) {
		notify_key(&input->seat, &now, code, WL_KEYBOARD_KEY_STATE_PRESSED, STATE_UPDATE_AUTOMATIC);
	} else if (sscanf(line, "keyup %d", &code) == 1) {
		notify_key(&input->seat, &now, code, WL_KEYBOARD_KEY_STATE_RELEASED, STATE_UPDATE_AUTOMATIC);
	} else if (sscanf(line, "key %d", &code) == 1) {
		notify_key(&input->seat, &now, code, WL_KEYBOARD_KEY_STATE_PRESSED, STATE_UPDATE_AUTOMATIC);
		notify_key(&input->seat, &now, code, WL_KEYBOARD_KEY_STATE_RELEASED, STATE_UPDATE_AUTOMATIC);
	} else {
		weston_log("test input: unknown command '%s'\n", line);
	}
}

static int
on_readable(int fd, uint32_t mask, void *data)
{
	struct test_input *input = data;
	ssize_t n;

	(void)mask;
	while ((n = read(fd, input->line + input->used, sizeof input->line - 1 - input->used)) > 0) {
		char *start = input->line, *end;

		input->used += (size_t)n;
		input->line[input->used] = '\0';
		while ((end = strchr(start, '\n'))) {
			*end = '\0';
			run_command(input, start);
			start = end + 1;
		}
		input->used -= (size_t)(start - input->line);
		memmove(input->line, start, input->used);
		/* A line longer than the buffer is dropped, not run in pieces. */
		if (input->used == sizeof input->line - 1)
			input->used = 0;
	}
	return 0;
}

WL_EXPORT int
wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
	const char *path = getenv("QUIDLET_INPUT_FIFO");
	struct test_input *input;

	(void)argc;
	(void)argv;
	if (!path) {
		weston_log("test input: QUIDLET_INPUT_FIFO is not set\n");
		return -1;
	}
	input = calloc(1, sizeof *input);
	if (!input)
		return -1;
	/* Read end first, then a write end of our own: the FIFO never reports
	 * end-of-file when a writer comes and goes. */
	input->fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (input->fd < 0 || open(path, O_WRONLY | O_CLOEXEC) < 0) {
		weston_log("test input: cannot open %s: %s\n", path, strerror(errno));
		free(input);
		return -1;
	}
	weston_seat_init(&input->seat, compositor, "test-seat");
	weston_seat_init_pointer(&input->seat);
	if (weston_seat_init_keyboard(&input->seat, NULL) < 0) {
		weston_log("test input: no keyboard\n");
		return -1;
	}
	wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), input->fd,
			     WL_EVENT_READABLE, on_readable, input);
	weston_log("test input: reading %s\n", path);
	return 0;
}
