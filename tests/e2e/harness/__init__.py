"""End-to-end test harness: a private X display, the local page server, launched programs
and window helpers."""
