// Helpers for the bridge test pages. Loaded before any invoke: from then on every request to the
// ipc scheme, made by the bridge or by hand, is recorded with its headers and how it ended, and
// every string posted to the native message channel is recorded too (when the engine lets the
// page see it).
(function () {
  "use strict";
  const internals = window.__VELMO_INTERNALS__;
  const ipcRequests = [];
  const postedMessages = [];

  const originalFetch = window.fetch;
  window.fetch = function (resource, init) {
    const url = typeof resource === "string" ? resource : resource.url;
    if (!String(url).startsWith("ipc:")) return originalFetch.apply(this, arguments);
    const record = {
      url: String(url),
      headers: Object.fromEntries(new Headers((init && init.headers) || {})),
      status: null,
      responseKind: null,
      contentType: null,
      failure: null,
    };
    ipcRequests.push(record);
    return originalFetch.apply(this, arguments).then(
      (response) => {
        record.status = response.status;
        record.responseKind = response.headers.get("Velmo-Response");
        record.contentType = response.headers.get("Content-Type");
        return response;
      },
      (failure) => {
        record.failure = String(failure);
        throw failure;
      });
  };

  // window.ipc is frozen; what it calls is not.
  let messageChannelObserved = false;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const ipcHandler = handlers && handlers.ipc;
  if (ipcHandler) {
    const originalPost = ipcHandler.postMessage;
    try {
      ipcHandler.postMessage = function (message) {
        postedMessages.push(String(message));
        return originalPost.call(ipcHandler, message);
      };
      messageChannelObserved = ipcHandler.postMessage !== originalPost;
    } catch (error) {
      messageChannelObserved = false;
    }
  }

  function sleep(milliseconds) {
    return new Promise((resolve) => setTimeout(resolve, milliseconds));
  }

  // How a promise ended, as plain data: resolved (with a describable value), rejected, or still
  // pending after `limit` milliseconds.
  function settle(promise, limit) {
    const outcome = promise.then(
      (value) => ({ state: "resolved", value: describe(value) }),
      (error) => ({ state: "rejected", error: describe(error) }));
    return limit === undefined
      ? outcome
      : Promise.race([outcome, sleep(limit).then(() => ({ state: "pending" }))]);
  }

  function describe(value) {
    if (value instanceof ArrayBuffer) return { arrayBuffer: value.byteLength };
    if (value instanceof Error) return String(value);
    return value === undefined ? null : value;
  }

  // The invoke key as the bridge sent it with its own requests.
  function capturedKey() {
    const sent = ipcRequests.find((record) => record.headers["velmo-invoke-key"]);
    return sent ? sent.headers["velmo-invoke-key"] : null;
  }

  // An invoke made by hand over the message channel, as the bridge makes it after the custom
  // scheme failed; `key` is the invoke key to send.
  function invokeOverMessageChannel(cmd, payload, key) {
    return new Promise((resolve, reject) => {
      const callback = internals.transformCallback((value) => {
        internals.unregisterCallback(error);
        resolve(value);
      }, true);
      const error = internals.transformCallback((failure) => {
        internals.unregisterCallback(callback);
        reject(failure);
      }, true);
      window.ipc.postMessage(JSON.stringify({
        cmd, callback, error, payload, options: {}, __VELMO_INVOKE_KEY__: key,
      }));
    });
  }

  // Paths under `root` (own properties of any kind, Map entries, function sources) whose text
  // holds `needle`.
  function pathsHolding(root, rootName, needle) {
    const found = [];
    const seen = new Set();
    const queue = [[root, rootName]];
    while (queue.length > 0) {
      const [value, path] = queue.shift();
      if (typeof value === "string") {
        if (value.includes(needle)) found.push(path);
        continue;
      }
      if (value === null || (typeof value !== "object" && typeof value !== "function")) continue;
      if (seen.has(value)) continue;
      seen.add(value);
      if (typeof value === "function" &&
          Function.prototype.toString.call(value).includes(needle)) {
        found.push(path + " (source)");
      }
      for (const name of Reflect.ownKeys(value)) {
        const descriptor = Object.getOwnPropertyDescriptor(value, name);
        if (!descriptor) continue;
        const childPath = path + "." + String(name);
        if ("value" in descriptor) queue.push([descriptor.value, childPath]);
        if (descriptor.get) queue.push([descriptor.get, childPath + " (getter)"]);
      }
      if (value instanceof Map) {
        for (const [key, entry] of value) {
          queue.push([key, `${path}[key ${String(key)}]`], [entry, `${path}[${String(key)}]`]);
        }
      }
    }
    return found;
  }

  window.bridgeProbe = {
    ipcRequests,
    postedMessages,
    messageChannelObserved,
    sleep,
    settle,
    capturedKey,
    invokeOverMessageChannel,
    pathsHolding,
  };
})();
