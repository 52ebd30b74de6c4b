// window.ipc: posts a string to the web view's native "ipc" message channel.
Object.defineProperty(window, 'ipc', {
  value: Object.freeze({
    postMessage(message) {
      window.webkit.messageHandlers.ipc.postMessage(message);
    },
  }),
});
