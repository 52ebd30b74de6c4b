// Printing goes through the native print operation of the web view.
window.print = function print() {
  return window.__VELMO_INTERNALS__.invoke('plugin:webview|print');
};
