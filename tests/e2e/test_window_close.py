"""Closing the window through the window manager ends the process normally, with the run events
of a close in their order."""

from harness.case import EXIT_TIMEOUT, EndToEndCase

CLOSE_SEQUENCE = ["window main close-requested", "window main destroyed", "exit-requested", "exit"]


class WindowClose(EndToEndCase):

    def test_close_ends_the_process_with_status_zero(self):
        shell, window, _ = self.start_app()
        self.windows.close(window)
        self.assertEqual(shell.wait_exit(EXIT_TIMEOUT), 0)

        events = shell.run_events()
        self.assertEqual(events[0], "ready", f"run events: {events}")
        self.assertEqual([event for event in events if event in CLOSE_SEQUENCE], CLOSE_SEQUENCE,
                         f"run events: {events}")
        self.assertEqual(events[-1], "exit", f"run events: {events}")
