// Sends invoke messages to the native side: over the ipc custom scheme while that works, through
// the message channel otherwise. The invoke key lives only in this closure.
(function () {
  const invokeKey = __TEMPLATE_invoke_key__;
  const osName = __TEMPLATE_os_name__;
  const fetchChannelDataCommand = __TEMPLATE_fetch_channel_data_command__;
  const processIpcMessage = __RAW_process_message_function__;

  // Set once a custom-scheme request failed; the document then keeps to the message channel.
  let customProtocolIpcFailed = false;

  function sendThroughMessageChannel(message) {
    const { cmd, callback, error, payload, options } = message;
    const { data } = processIpcMessage({
      cmd,
      callback,
      error,
      options: { ...options, customProtocolIpcBlocked: customProtocolIpcFailed },
      payload,
      __VELMO_INVOKE_KEY__: invokeKey,
    });
    window.ipc.postMessage(data);
  }

  function readResponse(response, callback, error) {
    const callbackId = response.headers.get('Velmo-Response') === 'ok' ? callback : error;
    const contentType = (response.headers.get('content-type') || '').split(',')[0];
    switch (contentType) {
      case 'application/json':
        return response.json().then((value) => [callbackId, value]);
      case 'text/plain':
        return response.text().then((value) => [callbackId, value]);
      default:
        return response.arrayBuffer().then((value) => [callbackId, value]);
    }
  }

  function sendThroughCustomScheme(message) {
    const { cmd, callback, error, payload, options } = message;
    const { contentType, data } = processIpcMessage(payload);
    const ownHeaders = {
      'Content-Type': contentType,
      'Velmo-Callback': String(callback),
      'Velmo-Error': String(error),
      'Velmo-Invoke-Key': invokeKey,
    };
    // A plain object when the caller gives no headers; otherwise ours replace theirs by name.
    let headers = ownHeaders;
    if (options && options.headers) {
      headers = new Headers(options.headers);
      for (const [name, value] of Object.entries(ownHeaders)) headers.set(name, value);
    }

    fetch(window.__VELMO_INTERNALS__.convertFileSrc(cmd, 'ipc'), {
      method: 'POST',
      body: data,
      headers,
    })
      .then((response) => readResponse(response, callback, error))
      .then(
        ([callbackId, value]) => window.__VELMO_INTERNALS__.runCallback(callbackId, value),
        // Only a failed request or unreadable body lands here, never a failing page callback,
        // so a message is re-sent only when it did not get its answer.
        (failure) => {
          console.warn(
            '[velmo] IPC over the custom protocol failed; using the postMessage interface from now on',
            failure
          );
          customProtocolIpcFailed = true;
          sendThroughMessageChannel(message);
        }
      );
  }

  Object.defineProperty(window.__VELMO_INTERNALS__, 'postMessage', {
    value: (message) => {
      const customSchemeAllowed = osName !== 'android' || message.cmd === fetchChannelDataCommand;
      if (!customProtocolIpcFailed && customSchemeAllowed) {
        sendThroughCustomScheme(message);
      } else {
        sendThroughMessageChannel(message);
      }
    },
  });
})();
