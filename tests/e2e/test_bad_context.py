"""A build whose compiled-in context cannot be made fails at start-up: status 101, the context
line on standard error, and no window."""

from harness.case import EXIT_TIMEOUT, EndToEndCase, program
from harness.windows import MapRecorder

CONTEXT_LINE = "generated Velmo context"


class BadContext(EndToEndCase):

    def test_start_up_fails_with_status_101_and_no_window(self):
        binary = program("bad_context")
        with MapRecorder(self.display.environment()) as recorder:
            failing = self.launch(binary)
            status = failing.wait_exit(EXIT_TIMEOUT)
            mapped = recorder.mapped_windows()
        self.assertEqual(status, 101)
        self.assertIn(CONTEXT_LINE, failing.stderr.text())
        self.assertEqual([hex(window) for window in mapped], [], "windows were mapped")
        self.assertEqual(self.server.requested_paths(), [], "a page was loaded")
