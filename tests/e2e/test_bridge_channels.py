"""Channel messages reach the page whole around both direct-delivery limits (8192 bytes of JSON,
1024 bytes of byte data): smaller ones are evaluated in the page at once, the others are fetched
by the page through the fetch-channel-data command. Every message carries its index and the end
message the count, so the page can put them in order.

Fetched messages arrive after the round trip of their fetch, so they may come after later direct
messages and after the end message; only the direct ones keep their order on arrival."""

from harness.bridge_support import BridgeCase
from harness.case import PAGE_TIMEOUT

FETCH_COMMAND_URL = "ipc://localhost/plugin%3A__VELMO_CHANNEL__%7Cfetch"

# Per kind: the sizes the probe sends, the size from which a message is fetched, what the page
# receives and the content type of the fetch response.
RUNS = {
    "json": ([16, 8191, 8192, 100000], 8192, "string", "application/json"),
    "bytes": ([16, 1023, 1024, 100000], 1024, "ArrayBuffer", "application/octet-stream"),
}


class BridgeChannels(BridgeCase):
    root_page = "channels.html"

    def test_messages_arrive_whole_with_their_indexes(self):
        self.start_app()
        results = self.server.wait_for_report("channels", PAGE_TIMEOUT)["results"]
        self.assertEqual([result["kind"] for result in results], list(RUNS))
        for result in results:
            sizes, fetch_limit, page_type, fetched_type = RUNS[result["kind"]]
            with self.subTest(kind=result["kind"]):
                self.assertEqual(result["sizes"], sizes)
                self.assertEqual(result["call"], {"state": "resolved", "value": None})
                self.assertEqual(result["state"], "complete", result["arrivals"])
                self.check_arrivals(result["arrivals"], sizes, fetch_limit, page_type)

                # One fetch per large message, each for its own data id, in send order.
                fetches = result["fetches"]
                large = [size for size in sizes if size >= fetch_limit]
                self.assertEqual(len(fetches), len(large), fetches)
                self.assertEqual([(fetch["status"], fetch["responseKind"], fetch["contentType"])
                                  for fetch in fetches], [(200, "ok", fetched_type)] * len(large))
                data_ids = [int(fetch["channelId"]) for fetch in fetches]
                self.assertEqual(data_ids, sorted(set(data_ids)), fetches)

    def check_arrivals(self, arrivals, sizes, fetch_limit, page_type):
        ends = [arrival for arrival in arrivals if arrival.get("end")]
        self.assertEqual(ends, [{"end": True, "index": len(sizes)}], arrivals)
        messages = [arrival for arrival in arrivals if not arrival.get("end")]
        self.assertEqual(sorted(message["index"] for message in messages),
                         list(range(len(sizes))), arrivals)
        for message in messages:
            self.assertEqual(message, {"index": message["index"], "type": page_type,
                                       "size": sizes[message["index"]], "whole": True})
        # Messages delivered directly keep their order and come before the end.
        direct = [position for position, arrival in enumerate(arrivals)
                  if not arrival.get("end") and sizes[arrival["index"]] < fetch_limit]
        self.assertEqual([arrivals[position]["index"] for position in direct],
                         [index for index, size in enumerate(sizes) if size < fetch_limit])
        end_position = arrivals.index(ends[0])
        self.assertTrue(all(position < end_position for position in direct), arrivals)
