"""SIGTERM and SIGINT end the shell normally, through the termination path: exit is delivered,
without a close request or an exit request."""

import signal

from harness.case import EXIT_TIMEOUT, EndToEndCase

NOT_EXPECTED = ("window main close-requested", "exit-requested")


class Signals(EndToEndCase):

    def test_termination_signals_end_the_process_with_status_zero(self):
        for signal_number in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=signal_number.name):
                shell, _, _ = self.start_app()
                shell.send_signal(signal_number)
                self.assertEqual(shell.wait_exit(EXIT_TIMEOUT), 0)
                events = shell.run_events()
                self.assertIn("exit", events)
                self.assertEqual(events[-1], "exit", f"run events: {events}")
                for unexpected in NOT_EXPECTED:
                    self.assertNotIn(unexpected, events)
