// The bridge's core: file URLs for custom schemes, the callback registry and invoke.
(function () {
  const osName = __TEMPLATE_os_name__;
  const protocolScheme = __TEMPLATE_protocol_scheme__;
  const internals = window.__VELMO_INTERNALS__;

  function define(name, value) {
    Object.defineProperty(internals, name, { value });
  }

  // One buffer for every id: an invoke takes two.
  const idBuffer = new Uint32Array(1);
  function randomId() {
    return window.crypto.getRandomValues(idBuffer)[0];
  }

  define('convertFileSrc', function convertFileSrc(filePath, protocol = 'asset') {
    const path = encodeURIComponent(filePath);
    return osName === 'windows' || osName === 'android'
      ? `${protocolScheme}://${protocol}.localhost/${path}`
      : `${protocol}://localhost/${path}`;
  });

  // Callback id to wrapper. Ids are random and not checked for collisions.
  const callbacks = new Map();

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  function transformCallback(callback, once = false) {
    const id = randomId();
    callbacks.set(id, (data) => {
      if (once) unregisterCallback(id);
      return callback && callback(data);
    });
    return id;
  }

  function runCallback(id, data) {
    const callback = callbacks.get(id);
    if (callback) {
      callback(data);
    } else {
      console.warn(
        `[velmo] no callback with id ${id}. This can happen when the page reloads while the ` +
          'native side is still running an asynchronous operation.'
      );
    }
  }

  define('transformCallback', transformCallback);
  define('unregisterCallback', unregisterCallback);
  define('runCallback', runCallback);
  define('callbacks', callbacks);

  // Invokes made before ipc exists wait here, in order, and are sent once it appears.
  const pendingActions = [];
  let polling = false;

  function whenIpcReady(action) {
    if (internals.ipc) {
      action();
      return;
    }
    pendingActions.push(action);
    if (polling) return;
    polling = true;
    const timer = setInterval(() => {
      if (!internals.ipc) return;
      clearInterval(timer);
      polling = false;
      for (const pending of pendingActions.splice(0)) pending();
    }, 50);
  }

  define('invoke', function invoke(cmd, payload = {}, options) {
    return new Promise((resolve, reject) => {
      const callback = transformCallback((result) => {
        resolve(result);
        unregisterCallback(error);
      }, true);
      const error = transformCallback((failure) => {
        reject(failure);
        unregisterCallback(callback);
      }, true);
      whenIpcReady(() => internals.ipc({ cmd, callback, error, payload, options }));
    });
  });
})();
