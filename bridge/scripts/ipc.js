// The bridge's ipc member. With the brownfield pattern a message goes straight to postMessage.
(function () {
  // Only an isolation frame would use this; the brownfield pattern has none, so it stays empty.
  const isolationOrigin = __TEMPLATE_isolation_origin__;
  void isolationOrigin;

  Object.defineProperty(window.__VELMO_INTERNALS__, 'ipc', {
    value: Object.freeze(function ipc(message) {
      window.__VELMO_INTERNALS__.postMessage(message);
    }),
  });
})();
