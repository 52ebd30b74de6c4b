// Drops the callback behind one listener. The listener record itself stays in the registry.
function unregisterListener(event, eventId) {
  const registry = window.__internal_unstable_listeners_object_id__;
  const listeners = registry && registry[event];
  const listener = listeners && listeners[eventId];
  if (listener) window.__VELMO_INTERNALS__.unregisterCallback(listener.handlerId);
}
