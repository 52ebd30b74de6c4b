"""A page whose Content-Security-Policy forbids the ipc scheme still gets its answers: the first
failed request is sent again through the message channel, and that document keeps to the channel,
telling the native side so in every message."""

import urllib.parse

from harness.bridge_support import BridgeCase
from harness.case import PAGE_TIMEOUT

# Command and how the page's promise settles, in the order the page invokes them.
EXPECTED = [
    ("plugin:app|version", "resolved", "0.1.2"),
    ("plugin:app|name", "resolved", "Velmoria"),
    ("plugin:window|set_title", "rejected", "Command plugin:window|set_title not allowed by ACL"),
]


class BridgeFallback(BridgeCase):
    root_page = "fallback.html"

    def test_blocked_scheme_falls_back_to_the_message_channel(self):
        self.start_app()
        report = self.server.wait_for_report("fallback", PAGE_TIMEOUT)
        self.assertTrue(report["messageChannelObserved"],
                        "the page could not observe its message-channel posts")
        first_url = "ipc://localhost/" + urllib.parse.quote(EXPECTED[0][0], safe="")
        # The policy, not anything else, stopped the request.
        self.assertEqual(report["violations"],
                         [{"blockedURI": first_url, "directive": "connect-src"}])

        outcomes = report["outcomes"]
        self.assertEqual([outcome["cmd"] for outcome in outcomes],
                         [command for command, _, _ in EXPECTED])
        for number, (outcome, (command, state, value)) in enumerate(zip(outcomes, EXPECTED)):
            with self.subTest(command=command):
                field = "value" if state == "resolved" else "error"
                self.assertEqual((outcome["state"], outcome.get(field)), (state, value), outcome)
                # Only the first invoke tried the scheme, and failed; each went out once on the
                # channel, marked as sent because the scheme is blocked.
                expected_requests = [{"url": first_url, "failed": True}] if number == 0 else []
                self.assertEqual(outcome["requests"], expected_requests)
                self.assertEqual(outcome["posted"],
                                 [{"cmd": command, "options": {"customProtocolIpcBlocked": True},
                                   "hasKey": True}])
