"""A local page invokes commands through the bridge as the hosted application would: the identity
queries are answered over the ipc scheme, routing refuses with its exact texts, and a frame of
the same origin gets no bridge at all. Requests with a wrong invoke key get no answer on either
path, and the real key is nowhere the page can read it, nor in the shell's output."""

import urllib.parse

from harness.bridge_support import LOCAL_ORIGIN, BridgeCase
from harness.case import PAGE_TIMEOUT
from harness.processes import wait_until

IDENTITY = {
    "plugin:app|version": "0.1.2",
    "plugin:app|name": "Velmoria",
    "plugin:app|identifier": "com.velmoria.desktop",
    "plugin:app|velmo_version": "2.10.3",
    "plugin:app|bundle_type": "app",
}

# Command, the channel id header sent (if any) and the refusal the page receives.
REFUSALS = [
    ("plugin:window|set_title", None, "Command plugin:window|set_title not allowed by ACL"),
    ("plugin:tray|new", None, "plugin tray not found"),
    ("plugin:app|register_listener", None, "Command register_listener not found"),
    ("plugin:nosuch|x", None, "Command plugin:nosuch|x not allowed by ACL"),
    ("no_such_command", None, "Command no_such_command not found"),
    ("plugin:__VELMO_CHANNEL__|fetch", None, "missing channel id header"),
    ("plugin:__VELMO_CHANNEL__|fetch", "4294967295", "data not found"),
]


def ipc_url(command):
    return "ipc://localhost/" + urllib.parse.quote(command, safe="")


class BridgeInvoke(BridgeCase):
    root_page = "invoke.html"

    def test_identity_refusals_and_frames(self):
        self.start_app()

        identity = self.server.wait_for_report("identity", PAGE_TIMEOUT)
        answered = {outcome["cmd"]: outcome for outcome in identity["outcomes"]}
        self.assertEqual(set(answered), set(IDENTITY))
        for command, expected in IDENTITY.items():
            with self.subTest(command=command):
                outcome = answered[command]
                self.assertEqual((outcome["state"], outcome.get("value")), ("resolved", expected),
                                 outcome)
                # The answer came back as the response to one POST on the ipc scheme.
                requests = outcome["requests"]
                self.assertEqual([request["url"] for request in requests], [ipc_url(command)])
                self.assertEqual((requests[0]["status"], requests[0]["responseKind"]),
                                 (200, "ok"), requests[0])

        refusals = self.server.wait_for_report("refusals", PAGE_TIMEOUT)["outcomes"]
        self.assertEqual(len(refusals), len(REFUSALS))
        for outcome, (command, channel_id, expected) in zip(refusals, REFUSALS):
            with self.subTest(command=command, channel_id=channel_id):
                self.assertEqual((outcome["cmd"], outcome["channelIdHeader"]), (command, channel_id))
                self.assertEqual((outcome["state"], outcome.get("error")), ("rejected", expected),
                                 outcome)
                requests = outcome["requests"]
                self.assertEqual([request["url"] for request in requests], [ipc_url(command)])
                self.assertEqual((requests[0]["status"], requests[0]["responseKind"]),
                                 (200, "error"), requests[0])

        # Large bodies arrive whole: the parse error points just past the valid text.
        for outcome in self.server.wait_for_report("large-bodies", PAGE_TIMEOUT)["outcomes"]:
            with self.subTest(length=outcome["validLength"]):
                self.assertEqual(outcome["status"], 500, outcome)
                self.assertTrue(outcome["text"].endswith(
                    f"at line 1 column {outcome['validLength'] + 1}"), outcome["text"][-200:])

        # The frame is of the page's own origin, yet neither it nor its parent finds a bridge
        # in it.
        frame = self.server.wait_for_report("frame", PAGE_TIMEOUT)
        from_parent = self.server.wait_for_report("frame-from-parent", PAGE_TIMEOUT)
        self.assertFalse(frame["topLevel"])
        self.assertEqual(frame["href"], LOCAL_ORIGIN + "/frame.html")
        self.assertTrue(from_parent["frameHref"] == LOCAL_ORIGIN + "/frame.html", from_parent)
        for seen in (frame, from_parent):
            with self.subTest(seen_by=seen["name"]):
                self.assertEqual((seen["internals"], seen["ipc"], seen["isVelmo"],
                                  seen["eventInternals"]), ("undefined", False, False, False), seen)


class BridgeInvokeKey(BridgeCase):
    root_page = "invoke_key.html"

    def test_wrong_key_gets_no_answer_and_the_key_stays_hidden(self):
        shell, _, _ = self.start_app()

        wrong_key = self.server.wait_for_report("wrong-key", PAGE_TIMEOUT)
        # Neither path answered the wrong key, while calls made after it were answered.
        self.assertEqual(wrong_key["fetch"], "pending", wrong_key)
        self.assertEqual((wrong_key["postCallbackRan"], wrong_key["postErrorRan"]), (False, False),
                         wrong_key)
        self.assertEqual(wrong_key["overScheme"], {"state": "resolved", "value": "Velmoria"})
        self.assertEqual(wrong_key["overChannel"],
                         {"state": "resolved", "value": "com.velmoria.desktop"})
        self.assertEqual(wrong_key["refusedOverChannel"],
                         {"state": "rejected",
                          "error": "Command plugin:window|set_title not allowed by ACL"})
        # One line on standard error for each of the two refused requests.
        wait_until(lambda: len(self.key_mismatch_lines(shell)) >= 2, PAGE_TIMEOUT,
                   "the key mismatch lines on standard error")
        self.assertEqual(len(self.key_mismatch_lines(shell)), 2, shell.stderr.text())

        found = self.server.wait_for_report("key", PAGE_TIMEOUT)
        key = found["key"]
        self.assertIsInstance(key, str)
        self.assertEqual(len(key), 20, "the invoke key is 20 characters of Z85")
        self.assertEqual(found["keyPaths"], [], "the key is reachable from the page's globals")
        self.assertEqual(found["deliveredTexts"], [], "a reply or an error carried the key")
        self.assertGreaterEqual(found["deliveredCount"], 4)
        self.assertIn("invoke", found["bridgeMembers"])
        for name, stream in (("stdout", shell.stdout), ("stderr", shell.stderr)):
            with self.subTest(stream=name):
                self.assertNotIn(key, stream.text())
        # Nor does it leak into the mismatch lines: they name neither key.
        for line in self.key_mismatch_lines(shell):
            self.assertNotIn("wrongwrongwrongwrong", line)
