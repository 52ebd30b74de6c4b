// Which window and web view this document runs in.
Object.defineProperty(window.__VELMO_INTERNALS__, 'metadata', {
  value: {
    currentWindow: { label: __RAW_window_label__ },
    currentWebview: { label: __RAW_webview_label__ },
  },
});
