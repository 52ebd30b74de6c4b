"""A file dropped on the window reaches the shell as drag events with its path, and the web
view does not navigate to it."""

import os

from harness.case import START_TIMEOUT, STEADY_PERIOD, EndToEndCase, program

DROP_TIMEOUT = 30.0
# Where the drag source's window is put: clear of the centred shell window.
SOURCE_POSITION = (20, 20)


class FileDrop(EndToEndCase):
    root_page = "drop.html"

    def test_dropped_file_reaches_the_shell_and_page_stays(self):
        profile = self.new_profile()
        dropped = os.path.join(profile.home, "dropped-file.txt")
        with open(dropped, "w") as dropped_file:
            dropped_file.write("dropped on the shell\n")

        source = self.launch(program("drag_source"), profile, arguments=[dropped])
        source.stdout.wait_for(lambda line: line == "drag-source: ready", START_TIMEOUT,
                               "the drag source")
        source_window = self.windows.wait_for_window(source.pid, START_TIMEOUT)
        self.windows.move(source_window, *SOURCE_POSITION)

        shell, window, loaded = self.start_app(profile=profile)
        target = self.windows.geometry(window)
        source_area = self.windows.geometry(source_window)

        def source_started(timeout):
            return self._seen(source.stdout, "drag-source: drag-begin", timeout)

        def shell_took_drag(timeout):
            return self._seen(shell.stdout, "run-event: webview main drag-enter", timeout)

        self.windows.drag(source_area.centre(), target.centre(), source_started, shell_took_drag)

        drop_index, drop = shell.wait_for_run_event(
            lambda event: event.startswith("webview main drag-drop"), DROP_TIMEOUT)
        self.assertEqual(drop, f"webview main drag-drop {dropped}")
        _, enter = shell.wait_for_run_event(
            lambda event: event.startswith("webview main drag-enter"), DROP_TIMEOUT)
        self.assertEqual(enter, f"webview main drag-enter {dropped}")

        # The document that was there before the drop is still running well after it.
        dropped_at = shell.stdout.arrival_time(drop_index)
        heartbeat = self.wait_for_heartbeat_after(loaded["document"], dropped_at + STEADY_PERIOD)
        self.assertEqual(heartbeat["href"], loaded["href"])
        self.assertEqual([report["document"] for report in self.server.reports("loaded")],
                         [loaded["document"]], "another document was loaded")

    @staticmethod
    def _seen(log, prefix, timeout):
        try:
            log.wait_for(lambda line: line.startswith(prefix), timeout, prefix)
            return True
        except AssertionError:
            return False
