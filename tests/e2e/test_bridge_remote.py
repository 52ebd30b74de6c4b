"""A page of another origin in the same web view (the development server under 127.0.0.1, not
localhost) has the bridge but may run no module command, on either path; the fetch-channel-data
command, exempt from the access check, still answers."""

from harness.bridge_support import REMOTE_ORIGIN, BridgeCase
from harness.case import PAGE_TIMEOUT

REFUSED = {"state": "rejected", "error": "Command plugin:app|version not allowed by ACL"}


class BridgeRemote(BridgeCase):
    root_page = "remote_start.html"

    def test_other_origin_is_refused_but_fetch_answers(self):
        self.start_app()
        report = self.server.wait_for_report("remote", PAGE_TIMEOUT)
        self.assertEqual(report["origin"], REMOTE_ORIGIN)
        self.assertTrue(report["isVelmo"], "the remote page did not get the bridge")
        self.assertEqual(report["overScheme"], REFUSED)
        self.assertEqual(report["overChannel"], REFUSED)
        self.assertEqual(report["fetchWithoutHeader"],
                         {"state": "rejected", "error": "missing channel id header"})
        self.assertEqual(report["fetchUnknownData"], {"state": "rejected", "error": "data not found"})
        # Three requests over the scheme (the channel one is not), each answered as a refusal.
        self.assertEqual([(request["status"], request["responseKind"])
                          for request in report["requests"]], [(200, "error")] * 3,
                         report["requests"])
