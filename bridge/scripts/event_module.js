// The event module's page global.
Object.defineProperty(window, '__VELMO_EVENT_PLUGIN_INTERNALS__', {
  value: { unregisterListener: __RAW_unregister_listener_function__ },
});
